// Where a level asks for ads, on the game's own level and ad settings: the start panel, the start
// button, pause and resume, and the level's end.
#include <functional>
#include <string>
#include <vector>

#include "GameWorld.h"
#include "engine/net/Reachability.h"
#include "engine/services/AdNetworks.h"
#include "engine/services/Platform.h"
#include "engine/time/Calendar.h"
#include "game/ads/Advertisements.h"
#include "game/ads/read_date.h"
#include "game/meta/game_data.h"
#include "game/ui/IngameGui.h"

namespace {

using game::Advertisements;

class AdLevelTest : public testing_support::ContentTest {
protected:
    AdLevelTest() { engine::setReachabilityOverride(engine::NetworkReachability::ReachableViaLocalArea); }
    ~AdLevelTest() override { engine::setReachabilityOverride(std::nullopt); }

    void startLevel(int n) {
        Advertisements::Instance(world()).initialise();
        game::game_data::Instance(world()).level_no = n;
        loadWithoutWaves("1");  // nothing ends the level but the test
        step();
    }
    // The requests since the last call, as "kind result".
    std::vector<std::string> newRequests() {
        const auto& records = Advertisements::Instance(world()).records();
        std::vector<std::string> out;
        for (std::size_t i = seen_; i < records.size(); ++i) out.push_back(records[i].kind + " " + records[i].result);
        seen_ = records.size();
        return out;
    }

private:
    std::size_t seen_ = 0;
};

TEST_F(AdLevelTest, LevelOneStartsWithABannerOnlyAndLevelTwoWithAnInterstitialToo) {
    startLevel(1);
    EXPECT_EQ(newRequests(), (std::vector<std::string>{"banner shown"}));
    EXPECT_FALSE(engine::AdNetworks::of(world()).showing());
}

TEST_F(AdLevelTest, PlacementThroughAWholeLevel) {
    using Requests = std::vector<std::string>;
    struct Moment {
        const char* name;
        std::function<void()> act;
        Requests expected;
    };
    const auto gui = [this] { return world().findComponent<game::IngameGui>(true); };
    const std::vector<Moment> moments = {
        {"level 2's start panel", [this] { startLevel(2); }, {"banner shown", "interstitial shown"}},
        {"the start button", [this] { click("start_btn"); }, {"banner hidden"}},
        {"pause", [this] { click("pause_btn"); }, {"banner shown", "interstitial shown"}},
        {"resume", [this] { click("resume_btn"); }, {"banner hidden"}},
        {"the level's end", [gui] { gui()->game_ended(true); }, {"banner shown", "interstitial shown"}},
    };
    for (const Moment& m : moments) {
        m.act();
        EXPECT_EQ(newRequests(), m.expected) << m.name;
        step(60 * 5);  // the interstitial closes after its seconds of real time
        EXPECT_FALSE(engine::AdNetworks::of(world()).showing()) << m.name;
    }
    EXPECT_TRUE(engine::AdNetworks::of(world()).bannerOnScreen()) << "the result panel keeps its banner";
}

// The preloading scene's gate: a development build moves its date into the past and opens it at launch;
// a release build leaves it to the calendar.
TEST_F(AdLevelTest, ADevelopmentBuildOpensTheReleaseGateAtLaunch) {
    engine::calendar::setTodayOverride(engine::CalendarDate{2012, 3, 1});
    for (const bool development : {false, true}) {
        engine::platform::set({engine::PlatformKind::Desktop, development});
        game::read_date::dev_release = false;
        load("preloading");
        EXPECT_EQ(game::read_date::dev_release, development) << (development ? "development" : "release");
    }
    engine::calendar::setTodayOverride(std::nullopt);
}

}  // namespace
