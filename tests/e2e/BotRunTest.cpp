// The built-in player on level 1, read from outside: it lands blows, guards against one, beats every enemy
// of the level's waves and wins the level.
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "RunVextral.h"

namespace {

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

}  // namespace

