// Enemies seen from outside: a level run with one enemy reports it and traces its start and its attacks.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "ContentCopy.h"
#include "RunVextral.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class EnemyRunTest : public testing_support::RunnerFixture {
protected:
    // The game's content with a Brawler standing in level 1, 3 m from the player's start (alone, as
    // the runs play no waves).
    std::string contentWithABrawler() {
        return testing_support::contentWithLevelEntity(dir_, R"({"template": "Brawler", "position": [-3, 0, 0]})");
    }
};

TEST_F(EnemyRunTest, TheReportListsTheEnemyAndTheTraceItsStartAndAttacks) {
    const std::string content = contentWithABrawler();
    const std::string script = file("script.txt", "0 click start_btn\n");
    const std::string trace = (dir_ / "trace.jsonl").string();
    const json report = run("--scene 1 --no-waves --frames 400 --seed 3 --content " + content + " --input " + script + " --trace " + trace);
    ASSERT_TRUE(report.contains("enemies")) << report.dump();
    ASSERT_EQ(report["enemies"].size(), 1u);
    const json& enemy = report["enemies"][0];
    EXPECT_EQ(enemy["name"], "Brawler");
    EXPECT_EQ(enemy["template"], "Brawler");
    EXPECT_EQ(enemy["tactic"], "ENGAGE");
    EXPECT_EQ(enemy["maxHp"], 50);
    EXPECT_EQ(enemy["hp"], 50);
    EXPECT_TRUE(enemy["state"].is_string());
    EXPECT_EQ(enemy["position"].size(), 3u);

    bool spawned = false;
    int attacks = 0;
    std::istringstream lines(read("trace.jsonl"));
    for (std::string line; std::getline(lines, line);) {
        const json e = json::parse(line);
        if (e["event"] == "spawn") spawned = e["unit"] == "Brawler" && e["template"] == "Brawler";
        if (e["event"] == "attack" && e["unit"] == "Brawler") {
            ++attacks;
            EXPECT_EQ(e["input"], "ATTACK");
            EXPECT_TRUE(e["trigger"] == "Jab" || e["trigger"] == "Hook") << line;
        }
    }
    EXPECT_TRUE(spawned);
    EXPECT_GE(attacks, 1) << "the Brawler walks up to the player and attacks within 6 s";
}

}  // namespace
