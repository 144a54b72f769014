// Headless runs against tools/promo_server: with no network interstitial ready, the pause in level 1 shows
// the house interstitial with the picture the feed downloaded; with the promotion asset as it ships (no
// server) nothing is downloaded and the house interstitial shows the scene's own picture.
#include <fstream>
#include <string>
#include <vector>

#include "PromoContent.h"
#include "PromoServer.h"
#include "RunVextral.h"
#include "engine/net/Reachability.h"

namespace {

using nlohmann::json;

class PromoRunTest : public testing_support::RunnerFixture {
protected:
    // The consent question, the loading bar, the menu, level 1 started and paused. A headless run is much
    // faster than real time and the downloads are not: play is pressed 15 s into the run, well after the
    // menu is up.
    json pauseInLevelOne(const std::string& content) {
        forgetTheStore();
        return run("--frames 1040 --content " + content + " --trace " + (dir_ / "trace.jsonl").string(),
                   "1 click consent_yes\n900 click play_btn\n910 click level_1\n1000 click start_btn\n1010 click pause_btn\n");
    }
    std::vector<json> events(const std::string& name) const {
        std::ifstream in(dir_ / "trace.jsonl");
        std::vector<json> found;
        for (std::string line; std::getline(in, line);)
            if (json e = json::parse(line); e["event"] == name) found.push_back(e);
        return found;
    }
};

TEST_F(PromoRunTest, APauseWithNoNetworkReadyShowsTheHouseInterstitialWithTheFeedsPictureOrTheScenes) {
    if (engine::networkReachability() == engine::NetworkReachability::NotReachable)
        GTEST_SKIP() << "this machine is offline, where the house ads hide themselves";
    testing_support::PromoServerProcess server(dir_ / "feed", "demo");
    ASSERT_TRUE(server.base().starts_with("http://127.0.0.1:")) << server.base();
    struct Case {
        std::string server, picture;
        int slot;
        std::string country;
    };
    // Nothing downloaded is slot 0, the maker's games side by side.
    for (const Case& c : {Case{server.base(), "downloaded", 1, "United States"}, Case{"", "house_interstitial_0", 0, ""}}) {
        SCOPED_TRACE(c.server.empty() ? "the asset as it ships" : c.server);
        const json r = pauseInLevelOne(testing_support::promoContent(dir_, c.server, false));
        EXPECT_EQ(r["ui"], json::array({"IngamePanel", "InfoPanel", "PausePanel", "Ad"}));
        EXPECT_EQ(r["ads"].back(), (json{{"kind", "house interstitial"}, {"network", "house"}, {"result", "shown"}}));
        const std::vector<json> shown = events("house_ad");
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0]["picture"], c.picture);
        EXPECT_EQ(shown[0]["slot"], c.slot);
        EXPECT_EQ(r["prefs"].value("which_country", ""), c.country);
    }
}

}  // namespace
