// The main menu's share button in a headless run: the trace shows every share, and with the android
// platform chosen the share plugin's call with its three texts.
#include <fstream>
#include <string>
#include <vector>

#include "RunVextral.h"

namespace {

// traceArg() and traced() meet at one file, trace.jsonl in the test's folder, so a test passes the
// first to run() and calls the second only afterwards.
class ShareRunTest : public testing_support::RunnerFixture {
protected:
    // The leading space lets this be appended straight to an option string.
    std::string traceArg() const { return " --trace " + (dir_ / "trace.jsonl").string(); }
    // A malformed line throws and so fails the test, while a trace that cannot be opened gives an
    // empty list.
    std::vector<nlohmann::json> traced(const std::string& event) const {
        std::ifstream in(dir_ / "trace.jsonl");
        std::vector<nlohmann::json> events;
        for (std::string line; std::getline(in, line);) {
            nlohmann::json e = nlohmann::json::parse(line);
            if (e["event"] == event) events.push_back(std::move(e));
        }
        return events;
    }
    // Share is clicked at frame 380, once consent is given and the main menu is up; the tests' 400
    // frames leave 20 for its effects.
    static constexpr const char* script = "1 click consent_yes\n380 click share_btn\n";
};

TEST_F(ShareRunTest, OnAndroidTheShareButtonCallsTheSharePluginWithTheTitleTheSubjectAndTheText) {
    const nlohmann::json r = run("--frames 400 --platform android" + traceArg(), script);
    EXPECT_EQ(r["scene"], "main_menu");
    const auto shares = traced("share");
    // Fatal on a wrong count, because shares[0] is read next.
    ASSERT_EQ(shares.size(), 1u);
    EXPECT_EQ(shares[0]["platform"], "android");
    EXPECT_EQ(shares[0]["plugin"], true);
    const auto calls = traced("android_call");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0]["method"], "share");
    EXPECT_EQ(calls[0]["arg1"], "Vextral");
    EXPECT_EQ(calls[0]["arg2"], "Real awesome game");
    EXPECT_TRUE(calls[0]["arg3"].get<std::string>().starts_with("Try this game as a challenge ")) << calls[0];
    EXPECT_NE(r["log"].dump().find("sharePluginClass is not null"), std::string::npos);
}

TEST_F(ShareRunTest, OnTheDesktopTheShareIsTracedAndNothingReachesAPlugin) {
    run("--frames 400" + traceArg(), script);
    const auto shares = traced("share");
    ASSERT_EQ(shares.size(), 1u);
    EXPECT_EQ(shares[0]["platform"], "desktop");
    EXPECT_EQ(shares[0]["plugin"], false);
    // The single share found above shows that the trace was written, so an empty list here means
    // no plugin call.
    EXPECT_TRUE(traced("android_call").empty());
}

}  // namespace
