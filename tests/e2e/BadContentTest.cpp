// Bad content and bad stored values, as a player or a modder meets them: a content error that leaves the
// level without its player stops the run with the file and the field; a stored value the game cannot use
// is told by its key, and the run plays on without changing what is stored.
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "ContentCopy.h"
#include "RunVextral.h"
#include "engine/prefs/PrefStore.h"

namespace {

namespace fs = std::filesystem;
using testing_support::RunnerFixture;
using testing_support::vextral;

class BadContentTest : public RunnerFixture {
protected:
    // A copy of the game's content with one file rewritten.
    std::string contentWith(const std::string& file, const std::function<void(std::string&)>& edit) {
        return testing_support::contentWith(dir_, file, edit);
    }
};

void replace(std::string& text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

TEST_F(BadContentTest, APlayerTemplateThatCannotBeBuiltStopsTheLevelWithTheFileAndField) {
    struct Case {
        const char* what;
        const char* file;
        std::string from, to;
        const char* field;  // what the line must name
    };
    const Case cases[] = {
        {"a wrong-typed field", "templates/players/Player1.json", R"("walkSpeed": 3)", R"("walkSpeed": "fast")", "/fields/walkSpeed"},
        {"an unknown field", "templates/players/Player1.json", R"("walkSpeed": 3)", R"("walkSped": 3)", "walkSped"},
        {"an unknown component", "templates/players/Player1.json", R"("type": "UnitState")", R"("type": "UnitStat")", "UnitStat"},
        {"a number out of range", "templates/players/Player1.json", R"("MaxHp": 100)", R"("MaxHp": -5)", "/fields/MaxHp"},
        {"a number too large for any", "templates/players/Player1.json", R"("walkSpeed": 3)", R"("walkSpeed": 1e999)", "walkSpeed"},
        {"a broken animation controller", "animation/PlayerUnit.json", R"("loop")", R"("lop")", "PlayerUnit.json"},
    };
    for (const Case& c : cases) {
        const std::string content = contentWith(c.file, [&](std::string& t) { replace(t, c.from, c.to); });
        const auto r = vextral("--headless --scene 1 --frames 5 --content " + content + " " + dataDir());
        EXPECT_EQ(r.exitCode, 2) << c.what << "\n" << r.out;
        EXPECT_NE(r.out.find("has no player"), std::string::npos) << c.what << "\n" << r.out;
        EXPECT_NE(r.out.find(c.field), std::string::npos) << c.what << ": the line names the field\n" << r.out;
    }
}

TEST_F(BadContentTest, StoredValuesTheGameCannotUseAreToldByKeyAndLeftAsStored) {
    {
        auto prefs = engine::PrefStore::open(dir_ / engine::PrefStore::fileName);
        prefs->setString("music_value", "loud");
        prefs->setString("total_coins", "lots");
        prefs->setInt("levels_unlocked", -5);
        prefs->setInt("character_sel_1", -1);
    }
    const nlohmann::json report = run("--scene 1 --frames 30");
    const std::string log = report.value("log", nlohmann::json::array()).dump();
    // The level reads the music volume and the character; the menus read the rest.
    for (const char* key : {"music_value", "character_sel_1"})
        EXPECT_NE(log.find(std::string("the stored '") + key + "' holds"), std::string::npos) << key << "\n" << log;
    EXPECT_EQ(report["prefs"]["music_value"], "loud") << "what is stored is left alone";
    EXPECT_EQ(report["prefs"]["total_coins"], "lots");
    EXPECT_EQ(report["prefs"]["levels_unlocked"], -5);
    EXPECT_TRUE(report.contains("player")) << "the level plays on, with character 1";
}

}  // namespace
