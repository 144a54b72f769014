// Ads in headless runs: every request and what came of it is in the report's `ads` and the trace's `ad`
// events, and the one on screen in `adShowing`.
#include <fstream>
#include <string>
#include <vector>

#include "RunVextral.h"

namespace {

class AdRunTest : public testing_support::RunnerFixture {
protected:
    std::string tracePath() const { return (dir_ / "trace.jsonl").string(); }
    // Needs a finished run that was given tracePath(). Events keep their order in the file, which
    // is what lets a test pick them by index.
    std::vector<nlohmann::json> adEvents() const {
        std::ifstream in(dir_ / "trace.jsonl");
        std::vector<nlohmann::json> events;
        for (std::string line; std::getline(in, line);)
            if (auto e = nlohmann::json::parse(line); e["event"] == "ad") events.push_back(e);
        return events;
    }
    // Builds a complete record for equality checks, so a report entry with an additional field
    // would not match.
    static nlohmann::json ad(const std::string& kind, const std::string& network, const std::string& result) {
        return {{"kind", kind}, {"network", network}, {"result", result}};
    }
};

TEST_F(AdRunTest, LevelOneStartsWithTheBannerAloneAndLevelTwoWithAnInterstitialOverItsStartPanel) {
    const nlohmann::json one = run("--scene 1 --level 1 --frames 30");
    // Comparing the whole array also shows that level 1 asked for no interstitial.
    EXPECT_EQ(one["ads"], nlohmann::json::array({ad("banner", "admob", "shown")}));
    EXPECT_TRUE(one["adShowing"].is_null());

    const nlohmann::json two = run("--scene 1 --level 2 --frames 30 --trace " + tracePath());
    EXPECT_EQ(two["ads"], nlohmann::json::array({ad("banner", "admob", "shown"), ad("interstitial", "admob", "shown")}));
    EXPECT_EQ(two["adShowing"], (nlohmann::json{{"network", "admob"}, {"kind", "interstitial"}}));
    const auto events = adEvents();
    // ASSERT ends the test on a wrong count, before events[1] could be read out of range.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1]["kind"], "interstitial");
    EXPECT_EQ(events[1]["network"], "admob");
    EXPECT_EQ(events[1]["result"], "shown");
}

TEST_F(AdRunTest, TheStartButtonHidesTheBannerAndTheInterstitialClosesAfterItsSeconds) {
    // At 60 frames a second the interstitial's 3 seconds end near frame 180, so the click at 200
    // comes after it has closed, and 40 more frames let the click take effect.
    const nlohmann::json r = run("--scene 1 --level 2 --frames 240", "200 click start_btn\n");
    EXPECT_EQ(r["ads"].back(), ad("banner", "admob", "hidden"));
    EXPECT_TRUE(r["adShowing"].is_null()) << "AdSettings gives admob's interstitial 3 seconds";
}

}  // namespace
