// The ads facade and the placement policy: the interstitial rule with its house fallback, the release
// and country gates, the reward button's callbacks, and where a level asks for ads.
#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "GameWorld.h"
#include "engine/net/Reachability.h"
#include "engine/prefs/PrefStore.h"
#include "engine/services/AdNetworks.h"
#include "engine/time/Calendar.h"
#include "engine/ui/Widgets.h"
#include "game/ads/AdPlacement.h"
#include "game/ads/Advertisements.h"
#include "game/ads/BannerHandlerScript.h"
#include "game/ads/can_enable.h"
#include "game/ads/read_date.h"
#include "game/ads/reward_video_interface.h"
#include "game/meta/SavedKeys.h"
#include "game/meta/game_data.h"
#include "game/meta/preloadingscene.h"
#include "game/promo/Custom_Interstitial.h"
#include "game/promo/custom_banner_timer.h"
#include "game/ui/IngameGui.h"

namespace {

using game::Advertisements;
using Record = Advertisements::Record;
using engine::NetworkReachability;

// Builds one network entry of the ad settings as JSON. `fields` is pasted in just before the
// closing brace, so it has to bring its own leading comma. Both ad kinds last one second here,
// which is why step(90) is enough to get past an ad.
std::string network(const std::string& key, const std::string& fields = "") {
    return R"({"key": ")" + key + R"(", "interstitialSeconds": 1, "rewardedSeconds": 1)" + fields + "}";
}

class AdFacadeTest : public testing_support::GameTest {
protected:
    // The reachability override is not part of the world, so without this reset it would carry
    // over into the next test.
    ~AdFacadeTest() override { engine::setReachabilityOverride(std::nullopt); }

    // The facade over the given networks, initialised, with the device on line or not.
    Advertisements& facade(const std::string& networks, bool online = true) {
        // `networks` is the inside of the JSON array: one entry, or several joined with commas, in
        // the order the facade is to try them. The asset and the connection are both in place
        // before initialise() runs.
        resources().addAsset("AdSettings", R"({"type": "AdSettings", "fields": {"networks": [)" + networks + "]}}");
        engine::setReachabilityOverride(online ? NetworkReachability::ReachableViaLocalArea : NetworkReachability::NotReachable);
        loadScene("s", R"({"entities": []})");
        Advertisements& ads = Advertisements::Instance(world());
        ads.initialise();
        // Counts the facade's own event, so a test sees a house ad being asked for even when its
        // scene has no Custom_Interstitial. The handle goes into a member because the listener has
        // to outlast this function.
        houseShown_ = Advertisements::On_Show_Custom_Interstitial.subscribe([this] { ++houseShows; });
        return ads;
    }
    // The newest request. It calls back() on the record list, so at least one request must have
    // been recorded first; tests that expect no request compare the list's size instead.
    const Record& last() { return Advertisements::Instance(world()).records().back(); }

    int houseShows = 0;

private:
    // Declared after the counter that its listener increments, so it is destroyed before it.
    engine::Subscription houseShown_;
};

// One row: the networks on offer, the connection, the key asked for, and the record that must
// result, given as kind, network and result. A request that shows nothing still leaves a record,
// with an empty network and the result "none".
struct InterstitialCase {
    std::string networks;
    bool online;
    std::string key;  // "" asks for any network
    Record expected;
};

// The ready entries leave interstitialReady out and rely on a network being ready by default; only
// the other one turns it off.
const std::string admobReady = network("admob"), admobNotReady = network("admob", R"(, "interstitialReady": false)");
const std::string facebookReady = network("facebook");

class InterstitialRuleTest : public AdFacadeTest, public testing::WithParamInterface<InterstitialCase> {};

// Checks three outputs of one request: the record, the house event and the closing callback. For
// the first row the record names "house", so houseShows must be 1 and closed 0; for a ready admob
// it is the reverse; for "none" both stay 0.
TEST_P(InterstitialRuleTest, ByReadinessKeyAndConnection) {
    const InterstitialCase& c = GetParam();
    Advertisements& ads = facade(c.networks, c.online);
    int closed = 0;
    // An empty key picks the overload without a key, so both entry points run through the same
    // checks.
    if (c.key.empty())
        ads.showInterstitial([&] { ++closed; });
    else
        ads.showInterstitial(c.key, [&] { ++closed; });
    EXPECT_EQ(last().kind, c.expected.kind);
    EXPECT_EQ(last().network, c.expected.network);
    EXPECT_EQ(last().result, c.expected.result);
    EXPECT_EQ(houseShows, c.expected.network == "house" ? 1 : 0);
    step(90);  // past the ad's second
    EXPECT_EQ(closed, c.expected.result == "shown" && c.expected.network != "house" ? 1 : 0)
        << "the callback comes for a network's ad only";
}

// The first four rows show that the connection decides the fallback: the house ad online, nothing
// offline, with or without a key. The facebook row is offline and still shows, because a network
// that reports an ad ready is not held back by the connection.
INSTANTIATE_TEST_SUITE_P(
    Cases, InterstitialRuleTest,
    testing::Values(InterstitialCase{admobNotReady, true, "", {"house interstitial", "house", "shown"}},
                    InterstitialCase{admobNotReady, false, "", {"interstitial", "", "none"}},
                    InterstitialCase{admobNotReady, true, "admob", {"house interstitial", "house", "shown"}},
                    InterstitialCase{admobNotReady, false, "admob", {"interstitial", "", "none"}},
                    InterstitialCase{admobReady + "," + facebookReady, true, "", {"interstitial", "admob", "shown"}},
                    InterstitialCase{admobReady + "," + facebookReady, false, "facebook", {"interstitial", "facebook", "shown"}},
                    // The named network has none but another has: that one shows, not the house ad.
                    InterstitialCase{admobNotReady + "," + facebookReady, true, "admob", {"interstitial", "facebook", "shown"}}));

// The house interstitial of the promotion feed, listening to the facade's event while it is active.
TEST_F(AdFacadeTest, WithNoNetworkReadyTheHouseInterstitialShowsOnlineAndNothingOffline) {
    Advertisements& ads = facade(admobNotReady);
    loadScene("house", R"({"entities": [{"name": "House", "components": [{"type": "Custom_Interstitial", "fields": {
        "inst_bg": "House/Ad", "inst_images": ["house_ad"], "links": ["https://example.org/game"]}}],
        "children": [{"name": "Ad", "active": false, "components": [{"type": "Image"}]}]}]})");
    ads.showInterstitial();
    // find() passes over inactive entities. "Ad" stays in the scene the whole time, so a null
    // result further down means that it is hidden, not that it is gone.
    EXPECT_TRUE(world().find("House/Ad")) << "online";
    // Closes the ad from the online request; otherwise it would still be up and the offline check
    // below would fail.
    world().findComponent<game::Custom_Interstitial>()->close_btn();
    engine::setReachabilityOverride(NetworkReachability::NotReachable);
    ads.showInterstitial();
    EXPECT_FALSE(world().find("House/Ad")) << "offline";
    EXPECT_EQ(last().result, "none");
    // A run without ads (--no-ads) shows no house ad either, online or not.
    engine::setReachabilityOverride(NetworkReachability::ReachableViaLocalArea);
    // The connection is back by now, so the switch is the only thing left that can hold the house
    // ad back.
    engine::AdNetworks::of(world()).switchOff();
    ads.showInterstitial();
    EXPECT_FALSE(world().find("House/Ad")) << "switched off";
    EXPECT_EQ(last().result, "none");
}

// Does not use facade(), since that initialises at once and consent has to be given before the
// networks exist.
TEST_F(AdFacadeTest, ConsentIsStoredAndReachesNetworksInitialisedLater) {
    resources().addAsset("AdSettings", R"({"type": "AdSettings", "fields": {"networks": [)" + network("admob") + "]}}");
    loadScene("s", R"({"entities": []})");
    Advertisements& ads = Advertisements::Instance(world());
    EXPECT_FALSE(ads.consentWasSet());
    ads.setConsent(false);
    // A refusal is stored as 2 and an agreement as 1, so neither answer is stored as 0.
    EXPECT_EQ(world().prefs().getInt(game::keys::user_consent), 2);
    ads.setConsent(true);
    ads.initialise();
    EXPECT_EQ(world().prefs().getInt(game::keys::user_consent), 1);
    // Stops the test here if the list is empty, because the next line indexes its first entry.
    ASSERT_EQ(engine::AdNetworks::of(world()).networks().size(), 1u);
    EXPECT_TRUE(engine::AdNetworks::of(world()).networks()[0].consent);
}

TEST_F(AdFacadeTest, BannerPassesOverOneThatFailsAndHidingClearsIt) {
    // admob comes first in the order but its banner does not load, so the request has to move on
    // to facebook. The record names the network that ended up showing.
    Advertisements& ads = facade(network("admob", R"(, "bannerLoads": false)") + "," + network("facebook"));
    ads.showBanner();
    EXPECT_TRUE(ads.bannerOnScreen());
    EXPECT_EQ(last().network, "facebook");
    ads.hideBanner();
    EXPECT_FALSE(ads.bannerOnScreen());
    EXPECT_EQ(last().result, "hidden");
}

TEST_F(AdFacadeTest, NetworkSpecificRequestsByLevelAndReadiness) {
    Advertisements& ads = facade(network("admob", R"(, "interstitialReady": false)") + "," + network("facebook"));
    // Level 6 is past the last level of 5, so the key no longer binds the request. It goes to any
    // ready network, and admob has nothing ready, which leaves facebook.
    game::game_data::Instance(world()).level_no = 6;
    game::ad_placement::show_ad_network_specific(world(), "admob", 5);
    EXPECT_EQ(last().network, "facebook") << "past its last level: any network";
    // Lets the facebook ad run out, so that the next request does not meet one still showing.
    step(90);
    // The last level is inclusive: at 5 the key still counts. facebook is in the list too, yet the
    // house ad shows, unlike showInterstitial("admob"), which would pass on to another ready
    // network.
    game::game_data::Instance(world()).level_no = 5;
    game::ad_placement::show_ad_network_specific(world(), "admob", 5);
    EXPECT_EQ(last().kind, "house interstitial") << "AdMob has none ready";
    // An unknown key must not leave even a "none" record, so the size is compared rather than the
    // last entry.
    const std::size_t before = ads.records().size();
    game::ad_placement::show_ad_network_specific(world(), "nobody", 5);
    EXPECT_EQ(ads.records().size(), before) << "an unknown key shows nothing";
}

// Scene controls reach the request by name on the in-game interface and the level's start, its key and
// last level in the one argument; a request of another shape shows nothing and says why.
TEST_F(AdFacadeTest, NetworkSpecificRequestsByNameFromABinding) {
    Advertisements& ads = facade(network("admob", R"(, "interstitialReady": false)") + "," + network("facebook"));
    loadScene("controls", R"({"entities": [
        {"name": "Gui", "components": [{"type": "IngameGui"}]},
        {"name": "Starter", "components": [{"type": "game_starter"}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
          {"name": "ViaGui", "components": [{"type": "Image"}, {"type": "Button", "fields": {"onClick": [
            {"target": "Gui", "method": "show_ad_network_specific", "string": "admob,5"}]}}]},
          {"name": "ViaStarter", "components": [{"type": "Image"}, {"type": "Button", "fields": {"onClick": [
            {"target": "Starter", "method": "show_ad_network_specific", "string": "admob,5"}]}}]}]}]})");
    step();
    game::game_data::Instance(world()).level_no = 5;
    // Both components expose the method under the same name and take the same argument, so either
    // button has to end in the same request.
    for (const char* button : {"Canvas/ViaGui", "Canvas/ViaStarter"}) {
        SCOPED_TRACE(button);
        const std::size_t before = ads.records().size();
        world().find(button)->getComponent<engine::Button>()->press();
        // Exactly one more record: the press reached one handler, once. It is an assertion because
        // last() would otherwise read an older request.
        ASSERT_EQ(ads.records().size(), before + 1);
        EXPECT_EQ(last().kind, "house interstitial") << "up to level 5, AdMob's or the house's";
    }

    // In order: no comma, no level, no key, characters after the number, a word for the number,
    // and nothing at all. The whole text after the comma must be a number, so "5x" is not read as
    // 5.
    for (const char* request : {"admob", "admob,", ",5", "admob,5x", "admob,five", ""}) {
        SCOPED_TRACE(request);
        // Cleared each time round, so the message found below belongs to this request and not to
        // the one before.
        log_.clear();
        const std::size_t before = ads.records().size();
        // Sent straight to the entity by name, as a binding would do it, which lets the test pass
        // malformed text without a button for each.
        world().find("Gui")->sendMessage(engine::Name("show_ad_network_specific"), std::string(request));
        EXPECT_EQ(ads.records().size(), before);
        EXPECT_TRUE(log_.contains("Gui: show_ad_network_specific takes '<network key>,<last level>'"));
    }
}

// ---- the house banner beside the network banner ----

struct HouseBannerCase {
    // The three conditions a panel looks at when it opens, followed by whether the house strip
    // must be visible afterwards.
    bool networkBanner, hideOnThisPanel, online;
    bool houseShown;
};

class HouseBannerTest : public AdFacadeTest, public testing::WithParamInterface<HouseBannerCase> {
protected:
    // A panel with the handler, closed, beside the house banner (named by the tag, not by the field).
    void loadPanel(const std::string& handlerFields, const std::string& house = kHouse) {
        // `handlerFields` fills the handler's field object and may be empty. `house` is one whole
        // entity, so a test can swap in a faulty one. The panel starts inactive because opening it
        // is what sets the handler off.
        loadScene("menu", R"({"entities": [)" + house + R"(,
          {"name": "Panel", "active": false, "components": [{"type": "BannerHandlerScript", "fields": {)" + handlerFields + "}}]}]}");
    }
    // It may stand below loadPanel and still be its default argument, since default arguments are
    // looked up with the class complete.
    static inline const std::string kHouse = R"({"name": "House", "components": [{"type": "custom_banner_timer",
        "fields": {"banner_obj": "House/Strip"}}], "children": [{"name": "Strip", "active": false}]})";
};

TEST_P(HouseBannerTest, APanelRotatesTheHouseBannerOnlyWhereNoNetworkBannerIsUp) {
    const HouseBannerCase& c = GetParam();
    Advertisements& ads = facade(network("admob"), true);
    if (c.networkBanner) ads.showBanner();
    loadPanel(std::string(R"("hideOnThisPanel": )") + (c.hideOnThisPanel ? "true" : "false"));
    // The facade was set up on line, so the network banner has already had its chance; from here
    // the row's connection bears on the house banner alone.
    engine::setReachabilityOverride(c.online ? NetworkReachability::ReachableViaLocalArea : NetworkReachability::NotReachable);
    // The `true` makes the search include inactive entities, without which the closed panel's
    // handler would not be found. Activating the panel runs the handler.
    world().findComponent<game::BannerHandlerScript>(true)->entity().setActive(true);
    EXPECT_EQ(world().find("House/Strip") != nullptr, c.houseShown);
}

// Only the first row shows the strip. Each of the others changes one condition from it: a network
// banner is up, the panel asks for none, or the device is off line. Any one of these is enough to
// keep it hidden.
INSTANTIATE_TEST_SUITE_P(Panels, HouseBannerTest,
                         testing::Values(HouseBannerCase{false, false, true, true}, HouseBannerCase{true, false, true, false},
                                         HouseBannerCase{false, true, true, false}, HouseBannerCase{false, false, false, false}));

TEST_F(HouseBannerTest, MissingHouseBannersAreLoggedAndTheNetworkBannerStillHides) {
    Advertisements& ads = facade(network("admob"));
    // The entity carries the tag but not the component, so the search by tag succeeds and the step
    // after it fails; each stage has its own log line.
    loadPanel("", R"({"name": "Tagged", "tag": "custom_banner_timer"})");
    engine::LogCapture log;
    world().findComponent<game::BannerHandlerScript>(true)->entity().setActive(true);
    EXPECT_TRUE(log.contains("Banner Script has not been assigned to Panel, trying to get it from tag"));
    EXPECT_TRUE(log.contains("Tagged has no custom_banner_timer component"));

    loadScene("bare", R"({"entities": [{"name": "Owner"}]})");
    ads.showBanner();
    // An empty reference makes Hide_Banner search by tag, and nothing in this scene has one. The
    // missing house banner is only logged, and the network banner is taken down all the same.
    engine::Ref<game::custom_banner_timer> none;
    game::ad_placement::Hide_Banner(*world().find("Owner"), none);
    EXPECT_TRUE(log.contains("No entity is tagged custom_banner_timer for Owner"));
    EXPECT_FALSE(ads.bannerOnScreen());
}

TEST_F(HouseBannerTest, HideBannerClosesTheHouseBannerFoundByItsTagAndRemembersIt) {
    Advertisements& ads = facade(network("admob"));
    loadPanel("");
    world().findComponent<game::custom_banner_timer>()->on_btn_banner();
    step();
    ASSERT_TRUE(world().find("House/Strip")) << "the house banner rotates";
    // Both banners are up before the call, so the two checks after it show that one Hide_Banner
    // closes both.
    ads.showBanner();
    // Starts empty and is passed by reference: Hide_Banner stores the component it found there, so
    // a caller that keeps it has it for the next call.
    engine::Ref<game::custom_banner_timer> remembered;
    game::ad_placement::Hide_Banner(*world().find("House"), remembered);
    EXPECT_FALSE(world().find("House/Strip"));
    EXPECT_FALSE(ads.bannerOnScreen());
    EXPECT_EQ(remembered.get(), world().findComponent<game::custom_banner_timer>());
}

// ---- the release and country gates ----

class ReleaseGateTest : public AdFacadeTest {
protected:
    // Runs before the base destructor, so the calendar and then the reachability go back to their
    // real values.
    ~ReleaseGateTest() override { engine::calendar::setTodayOverride(std::nullopt); }
    // The date and the country must be set before the scene loads, because read_date works out the
    // gate as part of loading. An empty country stands for one not yet known.
    void evaluateOn(engine::CalendarDate today, const std::string& country = "") {
        engine::calendar::setTodayOverride(today);
        world().prefs().setString(game::keys::which_country, country);
        loadScene("gate", R"({"entities": [{"name": "date_checker", "components": [{"type": "read_date"}]},
                                           {"name": "Gated", "components": [{"type": "can_enable"}]}]})");
    }
};

struct GateCase {
    engine::CalendarDate today;
    std::string country;
    bool ignoreCountry;
    bool open;
};

class ReleaseDayTest : public ReleaseGateTest, public testing::WithParamInterface<GateCase> {};

TEST_P(ReleaseDayTest, GatedAdsAndElementsWaitForTheReleaseDay) {
    const GateCase& c = GetParam();
    facade(network("admob"));
    // Set for every row because the flag is static: a value left by an earlier row would otherwise
    // decide this one.
    game::preloadingscene::ignore_country = c.ignoreCountry;
    evaluateOn(c.today, c.country);
    EXPECT_EQ(game::read_date::dev_release, c.open);
    EXPECT_EQ(world().prefs().getInt(game::keys::dev_rel), c.open ? 1 : 0);
    // Only the difference matters: an open gate adds one record, a closed one adds none, not even
    // a "none" entry.
    const std::size_t before = Advertisements::Instance(world()).records().size();
    game::ad_placement::show_ad_with_date_checker(world(), "admob");
    EXPECT_EQ(Advertisements::Instance(world()).records().size(), before + (c.open ? 1 : 0));
    EXPECT_EQ(world().find("Gated") != nullptr, c.open);
}

// 27 and 28 May 2016 mark the edge, and the day itself is open. 31 December 2015 has a later month
// and day but must stay closed, and 1 January 2017 has earlier ones but must be open, so the year
// has to be compared first. The last two rows differ only in ignoring the country.
INSTANTIATE_TEST_SUITE_P(Days, ReleaseDayTest,
                         testing::Values(GateCase{{2016, 5, 27}, "", false, false}, GateCase{{2016, 5, 28}, "", false, true},
                                         GateCase{{2015, 12, 31}, "", false, false}, GateCase{{2017, 1, 1}, "", false, true},
                                         GateCase{{2017, 1, 1}, "Pakistan", false, false},
                                         GateCase{{2017, 1, 1}, "Pakistan", true, true}));

TEST_F(ReleaseGateTest, AGateOpenedBeforeTheCountryWasKnownStaysOpen) {
    facade(network("admob"));
    // The stored 1 is the only thing that can open the gate here: the date is before the release
    // day and the country is one that is held back.
    world().prefs().setInt(game::keys::dev_rel, 1);
    evaluateOn({2016, 1, 1}, "Pakistan");
    EXPECT_TRUE(game::read_date::dev_release);
    const std::size_t before = Advertisements::Instance(world()).records().size();
    game::ad_placement::show_ad_with_date_checker(world(), "admob");
    EXPECT_EQ(Advertisements::Instance(world()).records().size(), before) << "the country rule still holds the ad back";
}

// ---- the reward button ----

class RewardButtonTest : public AdFacadeTest {
protected:
    // Sets up a menu with 100 coins and a video that ends in `outcome`. `fields` is pasted after
    // the fields already there, so it must start with a comma. The reference belongs to the loaded
    // scene and is good only as long as that scene is.
    game::reward_video_interface& button(const std::string& outcome, const std::string& fields) {
        facade(network("admob", R"(, "rewardOutcome": ")" + outcome + R"(")"));
        world().prefs().setInt(game::keys::total_coins, 100);
        loadScene("menu", R"({"entities": [
          {"name": "Reward", "components": [{"type": "reward_video_interface", "fields": {
            "panel_to_enable_for_reward": "Granted", "coins_text": "Granted/Coins")" + fields + R"(}}]},
          {"name": "Granted", "active": false, "children": [{"name": "Coins", "components": [{"type": "Text"}]}]}]})");
        step();
        return *world().findComponent<game::reward_video_interface>(true);
    }
    int coins() { return world().prefs().getInt(game::keys::total_coins); }
};

class RewardOutcomeTest : public RewardButtonTest, public testing::WithParamInterface<std::pair<std::string, int>> {};

// Goes the whole way: the press, the video, the callback, then the coins and the panel. The panel
// opens only when something was paid.
TEST_P(RewardOutcomeTest, OnlyACompletedVideoPays) {
    const auto& [outcome, paid] = GetParam();
    button(outcome, R"(, "is_any_panel_to_enable": true)").double_coins_pressed();
    step(90);
    EXPECT_EQ(coins(), 100 + paid);
    EXPECT_EQ(world().find("Granted") != nullptr, paid > 0);
    // The settings write the outcome with a capital and the record without, so "Completed" is
    // compared as "completed".
    std::string result = outcome;
    result[0] = static_cast<char>(std::tolower(result[0]));
    EXPECT_EQ(Advertisements::Instance(world()).records().back().result, result);
}

// The scene sets no amount, so the 10 coins are what the component grants by default.
INSTANTIATE_TEST_SUITE_P(Outcomes, RewardOutcomeTest,
                         testing::Values(std::pair<std::string, int>{"Completed", 10}, std::pair<std::string, int>{"Skipped", 0},
                                         std::pair<std::string, int>{"Failed", 0}));

TEST_F(RewardButtonTest, ClosingTheVideoEarlyIsASkipAndPaysNothing) {
    button("Completed", R"(, "is_any_panel_to_enable": true)").double_coins_pressed();
    // Ten steps are well short of the video's one second, so it is still showing when it is
    // closed. The outcome is set to "Completed", but that counts only for a video that runs to its
    // end.
    step(10);
    engine::AdNetworks::of(world()).closeShowing();
    step();
    EXPECT_EQ(coins(), 100);
    EXPECT_EQ(Advertisements::Instance(world()).records().back().result, "skipped");
}

// `start` and `end` go into the component; `lowest` and `highest` are the bounds allowed for the
// result, both inclusive.
struct RangeCase {
    int start, end, lowest, highest;
};

class RewardRangeTest : public RewardButtonTest, public testing::WithParamInterface<RangeCase> {};

TEST_P(RewardRangeTest, RandomAmountsStayInTheirRangeAndAnEmptyRangeGrantsItsLowerBound) {
    const RangeCase& c = GetParam();
    game::reward_video_interface& b =
        button("Completed", R"(, "is_any_panel_to_enable": true, "random_coins_or_not": true, "random_range_start": )" +
                                std::to_string(c.start) + R"(, "random_range_end": )" + std::to_string(c.end));
    for (int i = 0; i < 20; ++i) {
        const int before = coins();
        // Calls the completion callback directly, so twenty rewards need no video and no waiting.
        // The difference in coins is the amount granted, and the text must show the same number.
        b.rewardVideoDone(true, "admob");
        const int granted = coins() - before;
        EXPECT_GE(granted, c.lowest);
        EXPECT_LE(granted, c.highest);
        EXPECT_EQ(world().find("Granted/Coins")->getComponent<engine::Text>()->text, std::to_string(granted));
    }
}

// The end is exclusive: 5 to 10 grants 5 to 9, and 5 to 6 can only grant 5. An empty range, 7 to
// 7, and a reversed one, 8 to 3, both grant their start.
INSTANTIATE_TEST_SUITE_P(Ranges, RewardRangeTest,
                         testing::Values(RangeCase{5, 10, 5, 9}, RangeCase{5, 6, 5, 5}, RangeCase{7, 7, 7, 7}, RangeCase{8, 3, 8, 8}));

TEST_F(RewardButtonTest, DoubleCoinsWithoutAnInGameInterfaceIsSkippedWithALogLine) {
    engine::LogCapture log;
    game::reward_video_interface& b = button("Completed", R"(, "is_double_coins": true)");
    b.double_coins_pressed();
    // Checked before any step, so the button hides on the press itself and not when the video
    // ends. The video then completes, but with no IngameGui in the scene the coins stay at 100.
    EXPECT_FALSE(b.entity().activeSelf()) << "the double-coins button goes at once";
    step(90);
    EXPECT_EQ(coins(), 100);
    EXPECT_TRUE(log.contains("no in-game interface to double the coins on"));
}

}  // namespace
