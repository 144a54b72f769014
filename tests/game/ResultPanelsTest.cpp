// The success panel of the game's own level: its rewarded video that doubles the coins, its share offer
// with the confirmation, and the rating prompt with the store links the scene carries.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "GameWorld.h"
#include "engine/net/Links.h"
#include "engine/net/Reachability.h"
#include "engine/services/AdNetworks.h"
#include "engine/services/AndroidBridge.h"
#include "engine/services/Platform.h"
#include "engine/ui/Widgets.h"
#include "game/ads/Advertisements.h"
#include "game/meta/game_data.h"
#include "game/promo/links.h"
#include "game/ui/IngameGui.h"

namespace {

constexpr const char* storePage = "https://play.google.com/store/apps/details?id=com.vextralstudio.vextral";

class ResultPanelsTest : public testing_support::ContentTest {
protected:
    ResultPanelsTest() {
        engine::setReachabilityOverride(engine::NetworkReachability::ReachableViaLocalArea);
        engine::links::setOpener(std::make_unique<engine::RecordingLinkOpener>());
    }
    ~ResultPanelsTest() override {
        engine::setReachabilityOverride(std::nullopt);
        engine::platform::set({engine::PlatformKind::Desktop, false});
    }

    // Level n on `platform`, won at once; the level's end interstitial has closed when this returns.
    void winLevel(int n, engine::PlatformKind platform = engine::PlatformKind::Android) {
        engine::platform::set({platform, false});
        if (!engine::AdNetworks::of(world()).initialised()) game::Advertisements::Instance(world()).initialise();
        game::game_data::Instance(world()).level_no = n;
        loadWithoutWaves("1");
        step();
        world().findComponent<game::IngameGui>(true)->game_ended(true);
        step(60 * 4);
        ASSERT_FALSE(engine::AdNetworks::of(world()).showing()) << "the end's interstitial is over";
    }
    // An entity of the level's canvas, shown or not.
    engine::Entity& at(const std::string& path) {
        engine::Entity* canvas = world().find("LevelCanvas");
        engine::Entity* e = canvas ? canvas->findChild(path) : nullptr;
        EXPECT_NE(e, nullptr) << path;
        return *e;
    }
    // Every network of the game's ad settings, changed in place.
    void everyNetwork(const std::function<void(engine::AdNetworkSettings&)>& change) {
        for (std::string_view key : game::adNetworkKeys)
            if (engine::AdNetworks::Network* n = engine::AdNetworks::of(world()).network(key)) change(n->settings);
    }
    bool shown(const std::string& path) { return at(path).activeInHierarchy(); }
    std::string textOf(const std::string& path) { return at(path).getComponent<engine::Text>()->text; }
    int coins() { return prefs().getInt("total_coins"); }
};

// After a 20-coin first clear the video adds 20 more and the doubled panel shows 40; one that is
// skipped or fails to play pays nothing; either way the button does not come back.
TEST_F(ResultPanelsTest, TheDoubleCoinsVideoPaysOnlyWhenWatchedAndTheButtonGoesEitherWay) {
    struct Case {
        const char* label;
        engine::RewardOutcome outcome;
        bool skip;
        int balance;
        bool doubled;
    };
    const Case cases[] = {
        {"watched", engine::RewardOutcome::Completed, false, 50, true},
        {"skipped", engine::RewardOutcome::Completed, true, 30, false},
        {"failed", engine::RewardOutcome::Failed, false, 30, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        prefs().setInt("total_coins", 10);
        prefs().setInt("levels_unlocked", 1);
        winLevel(1);
        everyNetwork([&](engine::AdNetworkSettings& n) { n.rewardOutcome = c.outcome; });
        ASSERT_EQ(coins(), 30);
        ASSERT_TRUE(shown("SuccessPanel/double_coins_btn")) << "a phone with a video ready offers it";

        click("double_coins_btn");
        EXPECT_FALSE(shown("SuccessPanel/double_coins_btn")) << "gone as the video starts";
        if (c.skip) {
            step(60);
            engine::AdNetworks::of(world()).closeShowing();
        }
        step(60 * 6);
        EXPECT_EQ(coins(), c.balance);
        EXPECT_EQ(shown("DoubledPanel"), c.doubled);
        EXPECT_EQ(textOf("SuccessPanel/Box/CoinsRow/Value"), c.doubled ? "40" : "20");
        if (c.doubled) {
            EXPECT_EQ(textOf("DoubledPanel/Box/Coins"), "40");
        }

        step(60 * 25);  // the network has its next video loaded by now
        EXPECT_FALSE(shown("SuccessPanel/double_coins_btn"));
        EXPECT_EQ(coins(), c.balance);
    }
}

TEST_F(ResultPanelsTest, TheDoubleCoinsButtonIsOfferedByTheVideoOnPhonesAndByTheSceneOnTheDesktop) {
    winLevel(1, engine::PlatformKind::Desktop);
    EXPECT_TRUE(shown("SuccessPanel/double_coins_btn"));
    everyNetwork([](engine::AdNetworkSettings& n) { n.rewardedReady = false; });
    winLevel(1, engine::PlatformKind::Ios);
    EXPECT_FALSE(shown("SuccessPanel/double_coins_btn")) << "no video to play";
}

// The share offer comes with the success panel; sharing pays 100 once and its confirmation shows over
// the panel, outside the offer it replaces; OK closes both.
TEST_F(ResultPanelsTest, TheShareOfferShowsWithTheSuccessPanelAndItsConfirmationOutsideIt) {
    prefs().setInt("total_coins", 10);
    prefs().setInt("levels_unlocked", 1);
    winLevel(1);
    ASSERT_TRUE(shown("SuccessPanel/SharePanel"));
    click("share_btn");
    EXPECT_FALSE(shown("SuccessPanel/SharePanel"));
    EXPECT_TRUE(shown("ShareAddedCoins"));
    EXPECT_EQ(coins(), 130);
    EXPECT_EQ(textOf("SuccessPanel/Box/CoinsRow/Value"), "130") << "the balance after the share";
    EXPECT_EQ(prefs().getInt("share_us_propmt"), 1);
    const auto& calls = engine::android_bridge::recorded();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args.back(), std::string("Try this game as a challenge ") + storePage) << "the text carries the store link";
    click("ok_btn");
    EXPECT_FALSE(shown("ShareAddedCoins"));
    EXPECT_TRUE(shown("SuccessPanel")) << "the result stays";

    // Its close button only takes the offer away.
    winLevel(1);
    click("share_close_btn");
    EXPECT_FALSE(shown("SuccessPanel/SharePanel"));
    EXPECT_FALSE(shown("ShareAddedCoins"));
    EXPECT_EQ(coins(), 130 + 60) << "a replay's coins, no share reward";
}

// With the scene's store links the rating button opens this game's page, which ends the prompt; a level
// where the rating is not offered takes the share offer away as well.
TEST_F(ResultPanelsTest, TheRatingPromptOpensTheStorePageOnceAndThenStops) {
    prefs().setInt("yes_no_rate_us", 1);
    prefs().setInt("levels_unlocked", 10);
    winLevel(4);
    ASSERT_TRUE(shown("RateUs"));
    EXPECT_TRUE(shown("SuccessPanel/SharePanel")) << "offered beside the rating";
    click("rate_us_btn");
    EXPECT_EQ(engine::links::recording()->opened, std::vector<std::string>{storePage});
    EXPECT_EQ(prefs().getInt("rate_us_pressed"), 1);
    EXPECT_FALSE(shown("RateUs"));

    winLevel(6);
    EXPECT_FALSE(shown("RateUs")) << "the link opened: not asked again";
    EXPECT_FALSE(shown("SuccessPanel/SharePanel"));
    EXPECT_EQ(game::links::more_games_link1, "https://play.google.com/store/apps/developer?id=Vextral+Studio");
}

}  // namespace
