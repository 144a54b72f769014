// A level's result read from outside: the built-in player clears level 1, which pays the first clear and
// unlocks level 2; playing it again on the same store pays a replay and unlocks nothing.
#include <string>

#include <nlohmann/json.hpp>

#include "RunVextral.h"

namespace {

using nlohmann::json;

class ResultRunTest : public testing_support::RunnerFixture {};

TEST_F(ResultRunTest, AFirstClearOfLevelOnePaysTwentyAndUnlocksLevelTwoAndAReplayPaysItsPace) {
    const json first = run("--scene 1 --bot --seconds 90 --seed 1");
    ASSERT_EQ(first["outcome"], "won");
    const json& result = first["result"];
    ASSERT_TRUE(result.is_object()) << first.dump(1);
    EXPECT_EQ(result["won"], true);
    EXPECT_EQ(result["coins"], 20);
    EXPECT_EQ(result["kills"], first["kills"]);
    EXPECT_EQ(result["panel"], "SuccessPanel") << "the success panel is on screen";
    EXPECT_GT(result["time"].get<double>(), 5.0) << "the level clock ran";
    EXPECT_EQ(first["prefs"]["total_coins"], 30) << "the first-run 10 and the level's 20";
    EXPECT_EQ(first["prefs"]["levels_unlocked"], 2);

    const json replay = run("--scene 1 --bot --seconds 90 --seed 2");
    ASSERT_EQ(replay["outcome"], "won");
    const double seconds = replay["result"]["time"];
    const int kills = replay["result"]["kills"];
    const int pace = seconds / 10 <= kills ? 60 : 30;
    EXPECT_EQ(replay["result"]["coins"], pace);
    EXPECT_EQ(replay["prefs"]["total_coins"], 30 + pace);
    EXPECT_EQ(replay["prefs"]["levels_unlocked"], 2) << "a replay unlocks nothing";
}

}  // namespace
