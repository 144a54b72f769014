// Texts of the content (text/**/NAME.txt) and a template instance that swaps a child for another template.
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "TestWorld.h"
#include "engine/data/TextAsset.h"

namespace {

namespace fs = std::filesystem;

struct TextHolder : engine::Component {
    // Content gives this field as a plain string, the name of a text, which becomes a reference
    // when the field is read.
    engine::TextAssetRef names;
    static void reflect(engine::TypeBuilder<TextHolder>& t) { t.field("names", &TextHolder::names); }
};

class ContentTextTest : public ::testing::Test {
protected:
    // The folders and the text are written before a test builds its Resources on them. The process
    // id keeps runs going on at the same time apart.
    ContentTextTest() : dir_(fs::temp_directory_path() / ("vextral-texts-" + std::to_string(::getpid()))) {
        fs::create_directories(dir_ / "text" / "lists");
        fs::create_directories(dir_ / "templates");
        // Binary mode keeps "\r\n" as written on each platform, which the test of line ends needs.
        // The file lies in a subfolder, yet it is found by its bare name.
        std::ofstream(dir_ / "text" / "lists" / "Names.txt", std::ios::binary) << "Rex\r\nMara\r\n";
        engine::registerComponent<TextHolder>("TextHolder");
    }
    // The cleanup stands in the destructor because it also runs when an ASSERT leaves a test
    // early.
    ~ContentTextTest() override { fs::remove_all(dir_); }
    fs::path dir_;
    engine::LogCapture log_;
};

TEST_F(ContentTextTest, ATextIsReadWholeOnceByItsName) {
    engine::Resources resources(dir_);
    const engine::TextAssetRef text = engine::loadText(resources, "Names");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text, "Rex\r\nMara\r\n") << "line ends as they are in the file";
    // Equal references mean that the second call gives the text already loaded and not another
    // copy.
    EXPECT_EQ(engine::loadText(resources, "Names"), text);
    EXPECT_FALSE(engine::loadText(resources, "Missing"));
    EXPECT_TRUE(log_.contains("no text named 'Missing'"));
}

TEST_F(ContentTextTest, ContentNamesATextAndAnUnknownOneIsAnErrorOfTheField) {
    // Both templates are on disk before the Resources below are built.
    std::ofstream(dir_ / "templates" / "Holder.json") << R"({"name": "Holder", "components": [{"type": "TextHolder", "fields": {"names": "Names"}}]})";
    std::ofstream(dir_ / "templates" / "Broken.json") << R"({"name": "Broken", "components": [{"type": "TextHolder", "fields": {"names": "Nope"}}]})";
    engine::Resources resources(dir_);
    // Declared before the world, which is given a reference to it, so the store is destroyed after
    // the world.
    auto prefs = engine::PrefStore::inMemory();
    engine::World world(resources, *prefs);
    engine::Entity* holder = world.spawn("Holder");
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->getComponent<TextHolder>()->names->name, "Names");
    EXPECT_FALSE(world.spawn("Broken"));
    // The message names the template's file and then the path to the field inside it, so a wrong
    // name can be found from the log alone.
    EXPECT_NE(world.lastSpawnError().find("Broken.json"), std::string::npos) << world.lastSpawnError();
    EXPECT_NE(world.lastSpawnError().find("/components/0/fields/names"), std::string::npos) << world.lastSpawnError();
}

class TemplateSwapTest : public testing_support::WorldTest {};

TEST_F(TemplateSwapTest, AnOverrideReplacesAChildByACopyOfAnotherTemplateUnderTheSameName) {
    resources().addTemplate("LookA", R"({"name": "LookA", "children": [{"name": "Plain"}]})");
    resources().addTemplate("LookB", R"({"name": "LookB", "scale": 1.5, "children": [{"name": "Fancy"}]})");
    resources().addTemplate("Unit", R"({"name": "Unit", "children": [{"template": "LookA", "name": "Look"}, {"name": "Feet"}]})");
    // Overrides apply in order. The first puts a copy of LookB in the place of Look, and the
    // second finds Look/Fancy only because that copy is already there.
    resources().addTemplate("FancyUnit", R"({"template": "Unit", "name": "FancyUnit",
        "overrides": [{"path": "Look", "template": "LookB"}, {"path": "Look/Fancy", "tag": "Shiny"}]})");
    engine::Entity* unit = world().spawn("FancyUnit");
    ASSERT_TRUE(unit) << lastLogLine();
    // Still two children, Look and Feet: the copy takes the old child's place and is not added
    // beside it.
    ASSERT_EQ(unit->children().size(), 2u);
    engine::Entity* look = unit->findChild("Look");
    ASSERT_TRUE(look);
    EXPECT_FLOAT_EQ(look->transform().localScale().x, 1.5f) << "the copy keeps its own placement";
    EXPECT_FALSE(unit->findChild("Look/Plain"));
    EXPECT_EQ(unit->findChild("Look/Fancy")->tag(), engine::Name("Shiny")) << "later overrides reach into the copy";

    // The path "." means the root of the instance, which has no parent within it to be replaced
    // under.
    resources().addTemplate("NoRoot", R"({"template": "Unit", "overrides": [{"path": ".", "template": "LookB"}]})");
    EXPECT_FALSE(world().spawn("NoRoot"));
    EXPECT_NE(world().lastSpawnError().find("only a child can be replaced"), std::string::npos) << world().lastSpawnError();
    resources().addTemplate("Typo", R"({"template": "Unit", "overrides": [{"path": "Look", "template": "LookZ"}]})");
    EXPECT_FALSE(world().spawn("Typo"));
    // The path points at the override that names the unknown template, not at the template it is
    // applied to.
    EXPECT_NE(world().lastSpawnError().find("/overrides/0/template"), std::string::npos) << world().lastSpawnError();
}

}  // namespace
