// A level's result read from outside: the built-in player clears level 1, which pays the first clear and
// unlocks level 2; playing it again on the same store pays a replay and unlocks nothing. The success
// panel's rewarded video doubles a first clear's coins.
#include <algorithm>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "ContentCopy.h"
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

namespace {

using nlohmann::json;

// The success panel's rewarded video on a phone's rules, which offer its button while a video is loaded:
// the bot clears level 1, a tap after the level end's interstitial plays the video, and a watched one
// doubles the first clear's 20 coins; with networks whose videos are skipped the tap pays nothing.
class DoubleCoinsRunTest : public testing_support::RunnerFixture {
protected:
    std::string trace() const { return (dir_ / "trace.jsonl").string(); }
    int resultFrame() const {
        std::ifstream in(trace());
        for (std::string line; std::getline(in, line);) {
            const json e = json::parse(line);
            if (e["event"] == "result") return e["frame"];
        }
        return -1;
    }
    static bool has(const json& list, const json& item) {
        return std::find(list.begin(), list.end(), item) != list.end();
    }
};

TEST_F(DoubleCoinsRunTest, AWatchedVideoDoublesTheFirstClearAndASkippedOnePaysNothing) {
    const std::string phoneRun = "--scene 1 --bot --seed 1 --platform android";
    run(phoneRun + " --seconds 90 --trace " + trace());
    const int won = resultFrame();
    ASSERT_GT(won, 0) << "the bot clears level 1";
    const int tap = won + 240;  // the end's interstitial runs 3 s
    const std::string script = std::to_string(tap) + " click double_coins_btn\n";
    const std::string frames = " --frames " + std::to_string(tap + 420);  // the video runs 5 s

    forgetTheStore();
    const json watched = run(phoneRun + frames, script);
    EXPECT_EQ(watched["result"]["coins"], 40) << watched["result"];
    EXPECT_EQ(watched["prefs"]["total_coins"], 50) << "the first-run 10, the clear's 20 and 20 more";
    EXPECT_TRUE(has(watched["ui"], "DoubledPanel")) << watched["ui"];
    EXPECT_TRUE(has(watched["ads"], json({{"kind", "rewarded"}, {"network", "admob"}, {"result", "completed"}}))) << watched["ads"];

    forgetTheStore();
    const std::string skipping = testing_support::contentWith(dir_, "assets/AdSettings.json", [](std::string& settings) {
        for (std::size_t at = settings.find("{\"key\""); at != std::string::npos; at = settings.find("{\"key\"", at + 1))
            settings.insert(at + 1, "\"rewardOutcome\": \"Skipped\", ");
    });
    const json skipped = run(phoneRun + frames + " --content " + skipping, script);
    EXPECT_EQ(skipped["result"]["coins"], 20);
    EXPECT_EQ(skipped["prefs"]["total_coins"], 30);
    EXPECT_FALSE(has(skipped["ui"], "DoubledPanel")) << skipped["ui"];
    EXPECT_TRUE(has(skipped["ads"], json({{"kind", "rewarded"}, {"network", "admob"}, {"result", "skipped"}}))) << skipped["ads"];
}

}  // namespace
