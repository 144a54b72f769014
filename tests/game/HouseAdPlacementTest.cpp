// The house ads where the scenes place them, on the content as it ships (no promotion server): online each
// shows one of the scene's own games, its picture and name together, and opens that game's store page;
// offline, or in a run without ads, the ones that need the network hide and the scene's own promotions stay.
#include <array>
#include <string>

#include "GameWorld.h"
#include "engine/net/Links.h"
#include "engine/net/Reachability.h"
#include "engine/object/Entity.h"
#include "engine/services/AdNetworks.h"
#include "engine/ui/Widgets.h"
#include "game/ads/Advertisements.h"

namespace {

// The maker's games of the scenes, by the number of their picture house_game_N.
const std::array<std::string, 5> gameNames = {"IRON ALLEY", "NEON DRIFT", "BLOCK TOWER", "LAVA JUMP", "STAR MINER"};
const std::array<std::string, 5> gameIds = {"ironalley", "neondrift", "blocktower", "lavajump", "starminer"};

class HouseAdPlacementTest : public testing_support::ContentTest {
protected:
    HouseAdPlacementTest() { engine::links::setOpener(std::make_unique<engine::RecordingLinkOpener>()); }
    ~HouseAdPlacementTest() override { engine::setReachabilityOverride(std::nullopt); }

    void open(const std::string& scene, bool online, bool withAds = true) {
        engine::setReachabilityOverride(online ? engine::NetworkReachability::ReachableViaLocalArea
                                               : engine::NetworkReachability::NotReachable);
        if (!withAds) engine::AdNetworks::of(world()).switchOff();  // --no-ads
        game::Advertisements::Instance(world()).initialise();
        load(scene);
        step();
    }
    // The entity at the path when it is on screen (the world finds active entities only).
    engine::Entity* shown(const std::string& path) { return world().find(path); }
    // The game a picture and a name show (1..5), checked to be the same one; 0 for none.
    int gameOf(const std::string& picture, const std::string& name) {
        if (!shown(picture) || !shown(name)) return 0;
        const std::string sprite = world().find(picture)->getComponent<engine::Image>()->sprite;
        const int n = sprite.starts_with("house_game_") ? sprite.back() - '0' : 0;
        EXPECT_TRUE(n >= 1 && n <= 5) << picture << " shows " << sprite;
        if (n < 1 || n > 5) return 0;
        EXPECT_EQ(world().find(name)->getComponent<engine::Text>()->text, gameNames[static_cast<std::size_t>(n - 1)]) << name;
        return n;
    }
    static std::string storePage(int game) {
        return "https://play.google.com/store/apps/details?id=com.maker." + gameIds[static_cast<std::size_t>(game - 1)];
    }
    const std::vector<std::string>& opened() { return engine::links::recording()->opened; }
};

TEST_F(HouseAdPlacementTest, TheMainMenusHouseAdsShowTheScenesGamesAndThoseNeedingTheNetworkHideOfflineOrWithoutAds) {
    const std::string panel = "MenuCanvas/MainPanel/";
    struct Case {
        const char* name;
        bool online, withAds;
    };
    for (const Case& c : {Case{"online", true, true}, Case{"offline", false, true}, Case{"a run without ads", true, false}}) {
        SCOPED_TRACE(c.name);
        const bool networked = c.online && c.withAds;  // where the ads that need the network show
        open("main_menu", c.online, c.withAds);
        const int banner = gameOf(panel + "HouseBanner/Strip/Icon", panel + "HouseBanner/Strip/Name");
        const int icon = gameOf(panel + "HouseIconAd/Card/Picture", panel + "HouseIconAd/Card/Name");
        EXPECT_EQ(banner != 0, networked) << "the house banner";
        EXPECT_EQ(icon != 0, networked) << "the icon ad";
        EXPECT_EQ(shown(panel + "top_new_games_btn") != nullptr, networked);
        if (networked) {
            click("Strip");
            EXPECT_EQ(opened().back(), storePage(banner));
            click("Card");
            EXPECT_EQ(opened().back(), storePage(icon));
        }
        // The maker's games at the left walk on each time the panel opens, whatever the network.
        EXPECT_TRUE(shown(panel + "MoreGames/Game3"));
        engine::Entity* mainPanel = world().find("MenuCanvas/MainPanel");
        mainPanel->setActive(false);
        mainPanel->setActive(true);
        step();
        EXPECT_FALSE(shown(panel + "MoreGames/Game3"));
        EXPECT_TRUE(shown(panel + "MoreGames/Game4"));
        click("Game4");
        EXPECT_EQ(opened().back(), storePage(4));
    }
}

TEST_F(HouseAdPlacementTest, TheLevelSelectionShowsOneOfItsBannersUntilItsCloseButton) {
    open("main_menu", true);
    click("play_btn");
    step();
    const std::string banners = "MenuCanvas/LevelSelection/PromoBanners/";
    int showing = 0;
    for (const int n : {1, 2, 4})
        if (gameOf(banners + "Banner" + std::to_string(n) + "/Icon", banners + "Banner" + std::to_string(n) + "/Name") == n) {
            ++showing;
            click("Banner" + std::to_string(n));
            EXPECT_EQ(opened().back(), storePage(n));
        }
    EXPECT_EQ(showing, 1);
    click("banner_close_btn");
    EXPECT_FALSE(shown("MenuCanvas/LevelSelection/PromoBanners"));
}

TEST_F(HouseAdPlacementTest, ThePauseAndResultPanelsShowOneGameEachBesideTheirBoxes) {
    open("1", true);
    click("start_btn");
    click("pause_btn");
    step();
    const int sponsored = gameOf("LevelCanvas/PausePanel/PromoStatic/Card/Picture", "LevelCanvas/PausePanel/PromoStatic/Card/Name");
    EXPECT_NE(sponsored, 0);
    click("Card");
    EXPECT_EQ(opened().back(), storePage(sponsored));
    for (const char* panel : {"SuccessPanel", "FailPanel"}) {
        SCOPED_TRACE(panel);
        const std::string root = std::string("LevelCanvas/") + panel + "/PromoPanels";
        world().find("LevelCanvas")->findChild(panel)->setActive(true);
        step();
        int showing = 0;
        for (engine::Entity* card : world().find(root)->children()) showing += gameOf(root + "/" + card->name() + "/Picture", root + "/" + card->name() + "/Name") != 0;
        EXPECT_EQ(showing, 1);
    }
}

// The pause panel's house banner shows only where no network banner is up, and the resume button's
// Hide_Banner closes it.
TEST_F(HouseAdPlacementTest, ThePausesHouseBannerStandsInForTheNetworkBannerUntilResume) {
    for (const bool networkBanners : {true, false}) {
        SCOPED_TRACE(networkBanners ? "network banners" : "none");
        resources().addAsset("AdSettings", std::string(R"({"type": "AdSettings", "fields": {"networkBanners": )") +
                                               (networkBanners ? "true" : "false") + R"(, "networks": [{"key": "admob"}]}})");
        open("1", true);
        click("start_btn");
        click("pause_btn");
        step();
        const int banner = gameOf("LevelCanvas/PausePanel/HouseBanner/Strip/Icon", "LevelCanvas/PausePanel/HouseBanner/Strip/Name");
        EXPECT_EQ(banner != 0, !networkBanners);
        click("resume_btn");
        EXPECT_FALSE(world().find("LevelCanvas")->findChild("PausePanel/HouseBanner/Strip")->activeSelf()) << "closed by the resume";
    }
}

}  // namespace
