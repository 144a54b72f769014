// Analytics, simulated ad networks and platform facts.
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>
#include <unistd.h>

#include "TestWorld.h"
#include "engine/EngineTypes.h"
#include "engine/services/AdNetworks.h"
#include "engine/services/Analytics.h"
#include "engine/services/Platform.h"

namespace {

using engine::AdKind;
using engine::AdNetworks;

// An event goes to two places: a line of JSON in the file and the in-memory list that recorded()
// returns. The test reads the file back while it works, then breaks it to show that the list does
// not depend on it.
TEST(AnalyticsTest, EventsAreJsonLinesAndRecorded) {
    // The counts below are exact (2, then 4), so events left by an earlier test in the same
    // process must be cleared first.
    engine::resets::runAll();
    // The process id keeps test runs at the same time apart. The directory is not made here, so
    // the analytics code has to create it before it can write.
    const auto file = std::filesystem::temp_directory_path() / ("vextral-analytics-" + std::to_string(::getpid())) / "analytics.jsonl";
    engine::analytics::setFile(file);
    engine::analytics::customEvent("A1_Level_Start", {{"level_number", 3}});
    // Written raw, the newline in "s" would split this event over two lines and the quote would
    // end the name early, so the second getline would yield text that does not parse.
    engine::analytics::customEvent("quote\"d", {{"s", std::string("x\ny")}, {"f", 0.5f}, {"b", true}});
    std::ifstream in(file);
    std::string first, second;
    std::getline(in, first);
    std::getline(in, second);
    const auto a = nlohmann::json::parse(first);
    EXPECT_EQ(a["event"], "A1_Level_Start");
    EXPECT_EQ(a["values"]["level_number"], 3);
    EXPECT_EQ(a["time"].get<std::string>().size(), 20u);
    const auto b = nlohmann::json::parse(second);
    EXPECT_EQ(b["event"], "quote\"d");
    EXPECT_EQ(b["values"]["s"], "x\ny");
    EXPECT_EQ(engine::analytics::recorded().size(), 2u);
    std::filesystem::remove_all(file.parent_path());

    engine::LogCapture log;
    // No directory can be made under /proc, so writing fails for both events. The failure is
    // logged once, not per event, and both are still recorded: 2 + 2 = 4.
    engine::analytics::setFile("/proc/no/such/analytics.jsonl");
    engine::analytics::customEvent("e1");
    engine::analytics::customEvent("e2");
    EXPECT_EQ(log.count("analytics: cannot write"), 1u);
    EXPECT_EQ(engine::analytics::recorded().size(), 4u);
}

// Names are matched exactly, in lower case, and an unknown one gives an empty optional instead of
// a default kind. The facts are shared by the whole process, so runAll() has to put them back.
TEST(PlatformTest, KindsByNameAndResetToDesktop) {
    EXPECT_EQ(engine::platform::parse("android"), engine::PlatformKind::Android);
    EXPECT_EQ(engine::platform::parse("Android"), std::nullopt);
    EXPECT_EQ(engine::platform::name(engine::PlatformKind::Ios), "ios");
    engine::platform::set({engine::PlatformKind::Ios, true});
    EXPECT_TRUE(engine::platform::facts().isMobile());
    engine::resets::runAll();
    EXPECT_EQ(engine::platform::facts().kind, engine::PlatformKind::Desktop);
    EXPECT_FALSE(engine::platform::facts().developmentBuild);
}

class AdsTest : public testing_support::WorldTest {
protected:
    // The settings are content, so they must be in the resources before a test calls initialise()
    // with no argument. The three networks differ on purpose: admob has a failing banner and short
    // times, unity has no interstitial and skips its rewards, and applovin has a one-second video.
    AdsTest() {
        engine::registerEngineTypes();
        resources().addAsset("AdSettings", R"({"type": "AdSettings", "fields": {"networks": [
            {"key": "admob", "interstitialSeconds": 2, "bannerLoads": false, "reloadSeconds": 1},
            {"key": "unity", "interstitialReady": false, "rewardOutcome": "Skipped"},
            {"key": "applovin", "rewardedSeconds": 1}]}})");
    }
    AdNetworks& ads() { return AdNetworks::of(world()); }
};

TEST_F(AdsTest, NothingIsReadyBeforeInitialiseAndSettingsComeFromContent) {
    EXPECT_FALSE(ads().anyInterstitialReady());
    EXPECT_FALSE(ads().rewardedReady());
    // Consent given before initialise() must still reach the networks it creates, as networks()[0]
    // shows.
    ads().setConsent(true);
    ads().initialise();
    ASSERT_EQ(ads().networks().size(), 3u);
    EXPECT_TRUE(ads().networks()[0].consent);
    EXPECT_TRUE(ads().interstitialReady("admob"));
    EXPECT_FALSE(ads().interstitialReady("unity"));
    // A key that no network has reads as not ready; it is not an error.
    EXPECT_FALSE(ads().interstitialReady("nobody"));
    EXPECT_EQ(ads().chooseInterstitial(), "admob");
    EXPECT_EQ(ads().showBanner(), "unity") << "admob's banner fails to load, so the next network shows one";
    ads().hideBanner();
    EXPECT_FALSE(ads().bannerOnScreen());
}

TEST_F(AdsTest, AnInterstitialStaysForItsLengthInRealTimeThenCallsBackAndReloads) {
    ads().initialise();
    // With game time stopped, the ad can end only if its countdown runs on unscaled time.
    world().time().setTimeScale(0);
    int closed = 0;
    ASSERT_TRUE(ads().showInterstitial("admob", [&] { ++closed; }));
    EXPECT_FALSE(ads().showInterstitial("applovin", {})) << "one full-screen ad at a time";
    EXPECT_FALSE(ads().rewardedReady()) << "no video plays over it";
    EXPECT_TRUE(ads().rewardedLoaded()) << "but the videos stay loaded";
    // The counts fit sixty steps a second: admob's 2 seconds are 120 steps, so after 119 the ad is
    // still up and after 121 it has closed.
    step(119);
    EXPECT_EQ(closed, 0);
    ASSERT_TRUE(ads().showing());
    step(2);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(ads().showing());
    EXPECT_FALSE(ads().interstitialReady("admob")) << "reloading";
    // With admob reloading and unity never ready, applovin is the one left to choose.
    EXPECT_EQ(ads().chooseInterstitial(), "applovin");
    // The reload takes 1 second, or 60 steps, counted from the close; the extra step leaves a
    // margin.
    step(61);
    EXPECT_TRUE(ads().interstitialReady("admob"));
}

TEST_F(AdsTest, RewardedVideosPayOnlyWhenWatchedToTheEnd) {
    ads().initialise();
    struct Result {
        bool completed;
        std::string network;
    };
    std::vector<Result> results;
    // Called when a video ends, so the results stand in the order the videos closed.
    auto record = [&](bool completed, const std::string& network) { results.push_back({completed, network}); };
    ASSERT_TRUE(ads().showRewarded("applovin", record));
    // 70 steps outlast applovin's 1-second video, so it ends by itself and frees the screen for
    // the next one.
    step(70);
    ASSERT_TRUE(ads().showRewarded("admob", record));
    step();
    ads().closeShowing();  // closed by the player before the end
    ASSERT_TRUE(ads().showRewarded("unity", record));
    // unity sets no length in the asset, so the wait is generous enough to cover the default.
    step(400);
    ASSERT_EQ(results.size(), 3u);
    EXPECT_TRUE(results[0].completed);
    EXPECT_EQ(results[0].network, "applovin");
    EXPECT_FALSE(results[1].completed);
    EXPECT_FALSE(results[2].completed) << "this network's videos end skipped";
    EXPECT_EQ(ads().shown().size(), 3u);
}

// Settings passed to initialise() are used in place of the content asset. Network "c" is not
// ready, so its 100 must drop out of the draw, leaving 75 to 25: about 3000 and 1000 of 4000
// picks. The standard deviation is about 27, so a margin of 150 leaves chance failures very
// unlikely.
TEST_F(AdsTest, PercentagesSpreadTheChoiceOverReadyNetworks) {
    engine::AdSettings settings;
    settings.selection = engine::AdSelection::Percentages;
    settings.networks = {{.key = "a", .percentage = 75}, {.key = "b", .percentage = 25}, {.key = "c", .interstitialReady = false, .percentage = 100}};
    ads().initialise(settings);
    std::map<std::string, int> picks;
    // Choosing shows nothing, so readiness stays the same through the loop.
    for (int i = 0; i < 4000; ++i) ++picks[ads().chooseInterstitial()];
    EXPECT_EQ(picks.count("c"), 0u);
    EXPECT_NEAR(picks["a"], 3000, 150);
    EXPECT_NEAR(picks["b"], 1000, 150);
}

}  // namespace
