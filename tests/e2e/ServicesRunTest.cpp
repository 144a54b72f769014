// What a headless run from launch shows of the phone services: the level's analytics events, every share
// of the main menu's share button and, with the android platform chosen, the share plugin's call.
#include <fstream>
#include <string>
#include <vector>

#include "RunVextral.h"

namespace {

class ServicesRunTest : public testing_support::RunnerFixture {
protected:
    std::string traceArg() const { return " --trace " + (dir_ / "trace.jsonl").string(); }
    // Reads the file anew at each call and keeps the order in which events were written. A trace
    // that cannot be opened gives an empty list, the same as one without such an event.
    std::vector<nlohmann::json> traced(const std::string& event) const {
        std::ifstream in(dir_ / "trace.jsonl");
        std::vector<nlohmann::json> events;
        for (std::string line; std::getline(in, line);) {
            nlohmann::json e = nlohmann::json::parse(line);
            if (e["event"] == event) events.push_back(std::move(e));
        }
        return events;
    }
    // The answer on frame 1 starts the six-second loading time, 360 frames at 60 a second, so the
    // share click waits until frame 380, when the menu is up.
    static constexpr const char* script = "1 click consent_yes\n380 click share_btn\n";
};

TEST_F(ServicesRunTest, OnAndroidTheShareButtonCallsTheSharePluginWithTheTitleTheSubjectAndTheText) {
    const nlohmann::json r = run("--frames 400 --platform android" + traceArg(), script);
    EXPECT_EQ(r["scene"], "main_menu");
    const auto shares = traced("share");
    // The size is asserted, not just expected, because the lines below index the first element. It
    // also shows that one click makes one share.
    ASSERT_EQ(shares.size(), 1u);
    EXPECT_EQ(shares[0]["platform"], "android");
    EXPECT_EQ(shares[0]["plugin"], true);
    const auto calls = traced("android_call");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0]["method"], "share");
    EXPECT_EQ(calls[0]["arg1"], "Vextral");
    EXPECT_EQ(calls[0]["arg2"], "Real awesome game");
    // Only the opening of the shared text is checked; what follows it may vary.
    EXPECT_TRUE(calls[0]["arg3"].get<std::string>().starts_with("Try this game as a challenge ")) << calls[0];
    EXPECT_NE(r["log"].dump().find("sharePluginClass is not null"), std::string::npos);
}

TEST_F(ServicesRunTest, OnTheDesktopTheShareIsTracedAndNothingReachesAPlugin) {
    run("--frames 400" + traceArg(), script);
    const auto shares = traced("share");
    ASSERT_EQ(shares.size(), 1u);
    EXPECT_EQ(shares[0]["platform"], "desktop");
    EXPECT_EQ(shares[0]["plugin"], false);
    // The share event found above proves that the trace was written, so an empty list here means
    // that no call was made.
    EXPECT_TRUE(traced("android_call").empty());
}

// The preloading scene's feed has no account configured, so the events carry an empty code.
TEST_F(ServicesRunTest, ALevelPlayedFromTheMenuReportsItsFirstStartAndItsCompletion) {
    // The 100 seconds cover the loading time and the menu clicks as well as the fight.
    const nlohmann::json r = run("--bot --seconds 100 --seed 1" + traceArg(), "1 click consent_yes\n380 click play_btn\n400 click level_1\n");
    ASSERT_EQ(r["outcome"], "won") << r.dump(1);
    std::vector<std::string> events;
    // `dump` writes the level as JSON, so the number 1 gives "_Level_Start 1", while a string
    // would bring its quotes along and fail the comparison.
    for (const auto& e : traced("analytics")) events.push_back(e["name"].get<std::string>() + " " + e["level_number"].dump());
    // Comparing the whole list checks the order too, and fails on a repeated or additional event.
    EXPECT_EQ(events, (std::vector<std::string>{"_Level_Start 1", "_Level_Complete 1"}));
    EXPECT_EQ(r["prefs"]["level_start_count"], 2);
}

}  // namespace
