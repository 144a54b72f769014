// The built-in player on level 1, read from outside: it lands blows, guards against one, beats every enemy
// of the level's waves and wins the level; it walks round a crate to reach an enemy behind it, and gets out
// from between two enemies, and out of a standstill against a wall.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "ContentCopy.h"
#include "RunVextral.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class BotRunTest : public testing_support::RunnerFixture, public testing::WithParamInterface<int> {};

TEST_P(BotRunTest, TheBotFightsThroughLevelOneAndWinsIt) {
    const std::string trace = (dir_ / "bot.jsonl").string();
    const json report = run("--scene 1 --bot --seconds 60 --seed " + std::to_string(GetParam()) + " --trace " + trace);

    int landed = 0, blocked = 0, spawned = 0;
    std::set<std::string> killed;
    std::istringstream in(read("bot.jsonl"));
    for (std::string line; std::getline(in, line);) {
        const json e = json::parse(line);
        spawned += e["event"] == "spawn";
        if (e["event"] != "hit") continue;
        const std::string result = e["result"];
        if (e["attacker"] == "Player1" && result != "ignored" && result != "blocked") ++landed;
        if (e["attacker"] == "Player1" && result == "kill") killed.insert(e["target"]);
        if (e["target"] == "Player1" && result == "blocked") ++blocked;
    }
    EXPECT_GE(landed, 3) << "the bot's chains reach their target";
    EXPECT_GE(blocked, 1) << "the bot guards against an attack in front of it";
    EXPECT_GE(spawned, 4) << "level 1 plays two waves of two";
    EXPECT_EQ(static_cast<int>(killed.size()), spawned) << "every enemy of the waves beaten";
    EXPECT_EQ(report["kills"].get<int>(), static_cast<int>(killed.size()));
    EXPECT_EQ(report["outcome"], "won");
    EXPECT_GT(report["player"]["hp"].get<int>(), 0) << "the bot is still standing";
}

INSTANTIATE_TEST_SUITE_P(Seeds, BotRunTest, testing::Values(1, 2));

class BotPropTest : public testing_support::RunnerFixture {
protected:
    // The game's content with a crate 2 m deep standing in the walking line 3 m in front of the player's
    // start, its near face 2.5 m away.
    std::string contentWithACrateInFront() {
        return testing_support::contentWithLevelEntity(dir_, R"({"name": "Crate", "layer": "Environment", "position": [-3, 0.5, 0],
          "components": [
            {"type": "BoxCollider", "fields": {"size": [1, 1, 2]}},
            {"type": "MeshRenderer", "fields": {"mesh": "Box", "size": [1, 1, 2]}}]})");
    }
};

TEST_F(BotPropTest, TheBotWalksRoundACrateToTheEnemyBehindItAndLandsAHit) {
    // The practice target stands just behind the crate: too close for the player to stand between them, so
    // the only way to hit it is round the crate, from the far side. Five seconds see the first blows land;
    // later ones throw the target over the crate, and the bot follows it back.
    const std::string trace = (dir_ / "bot.jsonl").string();
    const json report = run("--scene 1 --level 1 --no-waves --bot --seconds 5 --spawn Dummy@-4.5,0 --content " +
                            contentWithACrateInFront() + " --trace " + trace);

    int landed = 0;
    std::istringstream in(read("bot.jsonl"));
    for (std::string line; std::getline(in, line);) {
        const json e = json::parse(line);
        landed += e["event"] == "hit" && e["attacker"] == "Player1" && e["target"] == "Dummy" &&
                  (e["result"] == "hit" || e["result"] == "knockdown");
    }
    EXPECT_GE(landed, 1) << "the bot reaches the target behind the crate";
    ASSERT_TRUE(report.contains("player"));
    EXPECT_LT(report["player"]["position"][0].get<double>(), -3.5) << "past the crate's far face";
}

}  // namespace


using BotPincerTest = testing_support::RunnerFixture;

TEST_F(BotPincerTest, TheBotStepsOutFromBetweenTwoEnemiesAndFightsThemFromOneSide) {
    const std::string pincer = "--scene 1 --level 1 --no-waves --bot --spawn Brawler@-1.5 --spawn Brawler@1.5 ";

    const json early = run(pincer + "--frames 60");
    ASSERT_TRUE(early.contains("player"));
    EXPECT_GT(std::abs(early["player"]["position"][2].get<double>()), 0.6) << "out of their lane along depth";

    const json later = run(pincer + "--frames 240");
    ASSERT_TRUE(later.contains("player"));
    ASSERT_EQ(later["enemies"].size(), 2u);
    const double x = later["player"]["position"][0];
    const double first = later["enemies"][0]["position"][0].get<double>() - x;
    const double second = later["enemies"][1]["position"][0].get<double>() - x;
    EXPECT_GT(first * second, 0) << "both enemies on one side of the player: " << later["enemies"].dump();
}

namespace {

// Runs on which the bot used to stand still until the time ran out, and what held it there.
struct Standstill {
    int level, seed;
    const char* what;
};

class BotStandstillTest : public testing_support::RunnerFixture, public testing::WithParamInterface<Standstill> {};

TEST_P(BotStandstillTest, TheBotGetsOutOfAStandstillAndTheLevelEnds) {
    // Guarding every blow, or waiting for an enemy that does not come, kept the bot where it was for as
    // long as the run lasted; once nothing changes for a few seconds it tries something else, and the
    // level ends, won or lost.
    const Standstill s = GetParam();
    const json report = run("--scene 1 --bot --level " + std::to_string(s.level) + " --seed " + std::to_string(s.seed) +
                            " --seconds 400");
    ASSERT_TRUE(report.is_object());
    EXPECT_TRUE(report["outcome"] == "won" || report["outcome"] == "lost") << s.what << ": " << report.dump();
}

INSTANTIATE_TEST_SUITE_P(
    Runs, BotStandstillTest,
    testing::Values(Standstill{12, 5, "cornered at the right-hand wall, a Brawler and a Kicker taking turns to strike"},
                    Standstill{17, 290, "an engaged Guard standing a step out of reach, the bot waiting for it"}),
    [](const testing::TestParamInfo<Standstill>& run) {
        return "Level" + std::to_string(run.param.level) + "Seed" + std::to_string(run.param.seed);
    });

}  // namespace
