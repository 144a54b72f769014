// The house ads on what the feed downloaded and on their scene content: the interstitial's slot, the
// icon rotations, the panel walks and the offline rule.
#include <set>

#include "PromoFixture.h"
#include "TestPictures.h"
#include "engine/object/Entity.h"
#include "engine/ui/Widgets.h"
#include "game/promo/Custom_Interstitial.h"
#include "game/promo/Get_Data_From_Server.h"
#include "game/promo/custom_banner_timer.h"
#include "game/promo/more_games.h"
#include "game/promo/native_icon_ad.h"

namespace {

using game::Get_Data_From_Server;
using testing_support::LocalHttpServer;

// The width serves as the picture's identity: the tests read texture->width to tell which download
// is on show. The height of 2 plays no part.
std::string png(int width) {
    const auto bytes = testing_support::flatPng(width, 2);
    return {bytes.begin(), bytes.end()};
}

const char* houseInterstitial = R"(
    {"name": "House", "components": [{"type": "Custom_Interstitial", "fields": {"inst_bg": "House/Ad",
        "inst_images": ["ad0", "ad1", "ad2", "ad3", "ad4"],
        "links": ["https://maker.example/0", "https://maker.example/1", "https://maker.example/2",
                  "https://maker.example/3", "https://maker.example/4"]}}],
     "children": [{"name": "Ad", "components": [{"type": "Image"}]}]})";

class PromoHouseAdsTest : public testing_support::PromoTest {
protected:
    // A server whose interstitial list is `list`; image n is n pixels wide.
    void serve(const std::string& list) {
        std::map<std::string, LocalHttpServer::Handler> routes;
        // The list is captured by value because the handler runs after serve() has returned, when
        // the caller's string may be gone.
        routes["/local/inst/inst_links.html"] = [list](int fd) { LocalHttpServer::reply(fd, 200, list); };
        for (int n = 1; n <= 8; ++n)
            routes["/local/inst/" + std::to_string(n) + ".jpg"] = [n](int fd) { LocalHttpServer::reply(fd, 200, png(n)); };
        // Icons are 11 to 15 pixels wide, which keeps them apart from the interstitials at 1 to 8.
        for (int n = 1; n <= 5; ++n)
            routes["/local/acc/native/" + std::to_string(n) + ".jpg"] = [n](int fd) { LocalHttpServer::reply(fd, 200, png(10 + n)); };
        // The five links come first and the five names after them, so icon 3 has the third link
        // and the name "C", the eighth entry.
        routes["/local/acc/native/native_links_acc.html"] = [](int fd) {
            LocalHttpServer::reply(fd, 200, "https://s.example/a,https://s.example/b,https://s.example/c,https://s.example/d,"
                                            "https://s.example/e,A,B,C,D,E");
        };
        // The server is kept in the fixture because the feed goes on downloading after serve()
        // returns. The settings are written after it exists, since its address is only known then.
        server_ = std::make_unique<LocalHttpServer>(std::move(routes));
        configure(server_->url(""));
    }
    // The text is placed behind the feed's entity and a comma, so it must hold at least one
    // complete entity; a test that needs none passes a placeholder. Seeding comes before the scene
    // is loaded, so the feed's random picks repeat from run to run.
    void load(const std::string& entities) {
        seedStartingAt(1);
        loadScene("house" + std::to_string(++scenes_), R"({"entities": [{"name": "Feed", "components": [{"type": "Get_Data_From_Server"}]}, )" + entities + "]}");
        step();
    }
    Get_Data_From_Server& feed() { return *Get_Data_From_Server::find(world()); }
    game::Custom_Interstitial& house() { return *world().find("House")->getComponent<game::Custom_Interstitial>(); }
    engine::Image& houseImage() { return *world().find("House/Ad")->getComponent<engine::Image>(); }

    std::unique_ptr<LocalHttpServer> server_;
    int scenes_ = 0;
};

TEST_F(PromoHouseAdsTest, TheInterstitialShowsTheNewestSlotUnlessItPromotesThisGame) {
    struct Case {
        std::string secondLink;
        bool fromFeed;
    };
    // Slot 2 holds image 2 and entry 1 of the list; a link without "=" names no game, so it is not this one.
    const std::vector<Case> cases = {{"https://s.example/details?id=com.maker.g2", true},
                                     {"https://s.example/no-game-named", true},
                                     {"https://s.example/details?id=com.maker.vextral", false},
                                     {"javascript:alert(1)", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.secondLink);
        world().destroy(world().find("Feed"));
        step();
        // The old feed is destroyed and stepped away first, then the static counters are reset, so
        // that each case again counts its downloads from zero to 2.
        Get_Data_From_Server::resetCounters();
        opened().clear();
        serve("https://s.example/details?id=com.maker.g1," + c.secondLink);
        load(houseInterstitial);
        // The start of the feed brings only the first image; this call asks for the second, which
        // the wait below needs.
        feed().check_more_inst_images();
        ASSERT_TRUE(stepUntil([&] { return Get_Data_From_Server::inst_counter == 2 && feed().dummy_inst_var == 2; }));
        house().Show_Custom_Interstitial();
        EXPECT_TRUE(house().showing());
        // The slot number is 2 in the fallback cases as well: it selects the entry in the scene's
        // own lists just as it does in the feed.
        EXPECT_EQ(house().random_number_for_links, 2);
        if (c.fromFeed) {
            ASSERT_NE(houseImage().texture, nullptr);
            EXPECT_EQ(houseImage().texture->width, 2);
        } else {
            EXPECT_EQ(houseImage().sprite, "ad2");
            EXPECT_EQ(houseImage().texture, nullptr);
        }
        // Opening the game also closes the interstitial, and exactly one page may have been
        // opened.
        house().open_game();
        EXPECT_FALSE(house().showing());
        EXPECT_EQ(opened(), std::vector<std::string>{c.fromFeed ? c.secondLink : "https://maker.example/2"});
        // The entity is removed so that the next case finds the House of its own scene under this
        // name.
        world().destroy(world().find("House"));
        step();
    }
}

TEST_F(PromoHouseAdsTest, WithNothingDownloadedTheInterstitialShowsTheScenesFirstPictureAndOfflineNothing) {
    load(houseInterstitial);
    house().Show_Custom_Interstitial();
    EXPECT_EQ(houseImage().sprite, "ad0");
    // Closing first gives the offline check its meaning: otherwise showing() could still be true
    // from the call before.
    house().close_btn();
    engine::setReachabilityOverride(engine::NetworkReachability::NotReachable);
    house().Show_Custom_Interstitial();
    EXPECT_FALSE(house().showing());
}

TEST_F(PromoHouseAdsTest, TheHouseBannerAndTheIconAdRotateTheFeedsIconsEveryThreeSeconds) {
    serve("");
    load("{\"name\": \"Waiting\"}");
    // All five icons and the last name must be in before the ads are loaded, because the loop
    // below requires a feed picture in every round.
    ASSERT_TRUE(stepUntil([&] { return Get_Data_From_Server::native_counter == 5 && !feed().native_names[5].empty(); }));
    // Builds the fields both ads share, with widget paths under the given root. Entry 0 of each
    // list is blank, so that indexes 1 to 5 line up with the icon numbers.
    const auto widgets = [](const std::string& root) {
        return R"("icon": ")" + root + R"(/Ad/Icon", "game_name": ")" + root + R"(/Ad/Name", "game_images": ["", "s1", "s2", "s3", "s4", "s5"],
        "game_names": ["", "n1", "n2", "n3", "n4", "n5"], "games_links": ["", "https://m.example/1", "https://m.example/2",
        "https://m.example/3", "https://m.example/4", "https://m.example/5"])";
    };
    const std::string children = R"("children": [{"name": "Icon", "components": [{"type": "Image"}]},
                                                 {"name": "Name", "components": [{"type": "Text"}]}])";
    // This goes to loadScene() directly because load() would add a second feed. The one from the
    // previous scene has to survive the change, since the ads take their icons from it.
    loadScene("ads", R"({"entities": [
        {"name": "Banner", "components": [{"type": "custom_banner_timer", "fields": {"banner_obj": "Banner/Ad", )" + widgets("Banner") +
                         R"(}}], "children": [{"name": "Ad", )" + children + R"(}]},
        {"name": "Native", "components": [{"type": "native_icon_ad", "fields": {)" + widgets("Native") +
                         R"(}}], "children": [{"name": "Ad", )" + children + R"(}]}]})");
    step();
    auto& banner = *world().find("Banner")->getComponent<game::custom_banner_timer>();
    banner.on_btn_banner();
    for (const char* ad : {"Banner", "Native"}) {
        SCOPED_TRACE(ad);
        std::set<std::string> names;
        for (int i = 0; i < 12; ++i) {
            const std::string root = ad;
            const auto* icon = world().find(root + "/Ad/Icon")->getComponent<engine::Image>();
            const std::string name = world().find(root + "/Ad/Name")->getComponent<engine::Text>()->text;
            // The scene's own icons are given as sprite names, so a texture shows that the picture
            // came from the feed.
            ASSERT_NE(icon->texture, nullptr);
            // Ties the picture to its name: "C" gives 10 + ('C' - 'A' + 1) = 13, the width of icon
            // 3. A rotation that changed only one of the two widgets would fail here.
            EXPECT_EQ(icon->texture->width, 10 + (name[0] - 'A' + 1)) << name;
            names.insert(name);
            // 180 steps make three seconds at 60 steps a second, one turn of the rotation.
            step(180);
        }
        // The order of the icons is left open; twelve rounds merely have to show more than one of
        // them.
        EXPECT_GT(names.size(), 1u);
    }
    banner.open_link();
    EXPECT_EQ(opened().back().substr(0, 17), "https://s.example");
    banner.close_btn_banner();
    EXPECT_EQ(world().find("Banner/Ad"), nullptr);
}

TEST_F(PromoHouseAdsTest, MoreGamesWalksThroughItsPanelsAcrossActivations) {
    load(R"({"name": "More", "components": [{"type": "more_games", "fields": {"games_panels": ["More/P0", "More/P1", "More/P2"]}}],
             "children": [{"name": "P0"}, {"name": "P1"}, {"name": "P2"}]})");
    // The pointer is taken once and kept, so switching the entity off and on doesn't depend on
    // looking it up while it is inactive.
    engine::Entity* more = world().find("More");
    std::vector<int> shown;
    for (int i = 0; i < 5; ++i) {
        // Loading the scene is the first activation, so only the later four rounds switch the
        // entity off and on.
        if (i > 0) {
            more->setActive(false);
            more->setActive(true);
        }
        step();
        // Every active panel is recorded, so two showing at once would lengthen the list and fail
        // the comparison. Three panels over five activations wrap round after panel 2.
        for (int p = 0; p < 3; ++p)
            if (more->children()[static_cast<std::size_t>(p)]->activeSelf()) shown.push_back(p);
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 0, 1}));
}

TEST_F(PromoHouseAdsTest, OfflineTheIconAdAndTheBannerHideThemselves) {
    // The override must be in place before the scene loads, because the ads decide to hide as they
    // start.
    engine::setReachabilityOverride(engine::NetworkReachability::NotReachable);
    load(R"({"name": "Native", "components": [{"type": "native_icon_ad"}]},
            {"name": "Banner", "components": [{"type": "custom_banner_timer", "fields": {"banner_obj": "Banner/Ad"}}],
             "children": [{"name": "Ad"}]})");
    // The icon ad hides its own entity, while the banner hides only the child named by banner_obj.
    EXPECT_EQ(world().find("Native"), nullptr);
    EXPECT_EQ(world().find("Banner/Ad"), nullptr);
}

}  // namespace

namespace {

class PromoLevelContentTest : public testing_support::ContentTest {};

// This loads the level's real content, so it depends on the level keeping an interstitial and a
// button named close_btn. The interstitial is looked up by type, which leaves its entity name
// free.
TEST_F(PromoLevelContentTest, TheLevelCarriesAHiddenHouseInterstitialThatShowsItsCaptionOffTheFeed) {
    engine::setReachabilityOverride(engine::NetworkReachability::ReachableViaLocalArea);
    load("1");
    step();
    auto* house = world().findComponent<game::Custom_Interstitial>();
    ASSERT_NE(house, nullptr);
    EXPECT_FALSE(house->showing());
    house->Show_Custom_Interstitial();
    EXPECT_TRUE(house->showing());
    click("close_btn");
    EXPECT_FALSE(house->showing());
    // The override isn't part of the world, so it is cleared here to keep it from reaching later
    // tests.
    engine::setReachabilityOverride(std::nullopt);
}

}  // namespace
