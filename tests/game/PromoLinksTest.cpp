// Addresses and store pages: what the feed asks for by its settings, and what each platform's buttons open.
#include "PromoFixture.h"
#include "engine/services/Platform.h"
#include "game/promo/Get_Data_From_Server.h"
#include "game/promo/StorePages.h"
#include "game/promo/links.h"
#include "game/promo/open_adv_games.h"

namespace {

using game::Get_Data_From_Server;

class PromoLinksTest : public testing_support::PromoTest {
protected:
    void load(const std::string& entities) {
        loadScene("s" + std::to_string(++scenes_), R"({"entities": [)" + entities + "]}");
        step();
    }
    int scenes_ = 0;
};

TEST_F(PromoLinksTest, TheFeedsAddressesFollowTheScreenAndTheAccountServer) {
    struct Case {
        std::string fields;
        bool iconsOnGlobal;
        std::string instBase, iconBase;
    };
    // The interstitial folder depends on the screen type, the icon folder on the account code
    // alone. The spelling "potrait" is both the setting's value and part of the address, so it
    // can't be changed in one place only.
    const std::vector<Case> cases = {
        {R"("screen_type_is": "landscape", "account_nature_is": "local_account")", false, "http://l/inst/", "http://l/acc/native/"},
        {R"("screen_type_is": "potrait", "account_nature_is": "global_account")", true, "http://g/potrait/inst/", "http://g/acc/native/"},
    };
    for (const Case& c : cases) {
        // Each case puts its settings in under the same name before loading, so the new feed works
        // from this case's servers.
        resources().addAsset("PromoSettings", R"({"type": "PromoSettings", "fields": {"local_accounts_server": "http://l",
            "global_accounts_server": "http://g", "account_code": "acc", "account_on_global_server": )" +
                                                  std::string(c.iconsOnGlobal ? "true" : "false") + "}}");
        load(R"({"name": "F", "components": [{"type": "Get_Data_From_Server", "fields": {)" + c.fields + "}}]}");
        Get_Data_From_Server& feed = *world().find("F")->getComponent<Get_Data_From_Server>();
        feed.reassign_string();
        EXPECT_EQ(feed.inst_images_account_string, c.instBase);
        EXPECT_EQ(feed.inst_links_account_string, c.instBase + "inst_links.html");
        EXPECT_EQ(feed.native_images_account_string, c.iconBase);
        EXPECT_EQ(feed.native_links_account_string, c.iconBase + "native_links_acc.html");
        EXPECT_EQ(feed.account_name_is, "acc");
        // The feed is removed so that looking up "F" in the next case finds the new one.
        world().destroy(&feed.entity());
        step();
    }
}

TEST_F(PromoLinksTest, StorePagesOfEachPlatformAndIdsThatCouldChangeThePageGiveNone) {
    EXPECT_EQ(game::store_pages::googlePlay("com.maker.g1"), "https://play.google.com/store/apps/details?id=com.maker.g1");
    EXPECT_EQ(game::store_pages::appStore("123456"), "itms-apps://itunes.apple.com/app/id123456");
    EXPECT_EQ(game::store_pages::amazon("com.maker.g1", true), "amzn://apps/android?p=com.maker.g1&showAll=1");
    // Each of these ids is empty or holds a character that could alter the address: "&" would add
    // a parameter, "#" would begin a fragment, and "/" would change the path. The answer is an
    // empty string, not a repaired address.
    for (const char* id : {"", "com.x&y=1", "com x", "../x", "com.x#y"}) EXPECT_EQ(game::store_pages::googlePlay(id), "") << id;

    load(R"({"name": "Adv", "components": [{"type": "open_adv_games"}]})");
    auto& adv = *world().find("Adv")->getComponent<game::open_adv_games>();
    // The same id gives a different page on each platform: Desktop shares the Google Play page
    // with Android, while iOS puts "id" before the number in an App Store address.
    const std::vector<std::pair<engine::PlatformKind, std::string>> opens = {
        {engine::PlatformKind::Desktop, "https://play.google.com/store/apps/details?id=123"},
        {engine::PlatformKind::Android, "https://play.google.com/store/apps/details?id=123"},
        {engine::PlatformKind::Ios, "itms-apps://itunes.apple.com/app/id123"}};
    for (const auto& [kind, page] : opens) {
        engine::platform::set({kind, false});
        // Emptying the record for each platform lets the comparison prove that one press opens
        // exactly one page.
        opened().clear();
        adv.open_link("123");
        EXPECT_EQ(opened(), std::vector<std::string>{page});
    }
}

TEST_F(PromoLinksTest, TheLinkTableTakesThePlatformsLinksAndFallsBackToTheSettings) {
    configure("http://127.0.0.1:1", R"(, "developer_page": "https://maker.example/dev", "privacy_page": "https://maker.example/privacy")");
    // The settings' pages are checked before any link table has been loaded. The table's values
    // are static and stay after a later scene replaces them only in part, so this order matters.
    load("{\"name\": \"Empty\"}");
    EXPECT_EQ(game::links::moreGamesPage(world()), "https://maker.example/dev");
    EXPECT_EQ(game::links::privacyPage(world()), "https://maker.example/privacy");
    // One table carries the entries of all the stores, and plate_form picks among them. The iOS
    // entries are bare ids, which become full addresses only when used.
    const std::string table = R"("android_app_link": "https://p/app", "android_more_games": "https://p/more",
        "amazon_app_link": "amzn://apps/android?p=app", "amazon_more_games": "amzn://apps/android?p=more&showAll=1",
        "ios_rate_app": "11", "ios_more_app": "22")";
    load(R"({"name": "L1", "components": [{"type": "links", "fields": {"plate_form": "android", )" + table + "}}]}");
    EXPECT_EQ(game::links::rate_us_link, "https://p/app");
    EXPECT_EQ(game::links::more_games_link1, "https://p/more");
    load(R"({"name": "L2", "components": [{"type": "links", "fields": {"plate_form": "amazon", )" + table + "}}]}");
    EXPECT_EQ(game::links::rate_us_link, "amzn://apps/android?p=app");
    EXPECT_EQ(game::links::more_games_link, "amzn://apps/android?p=more&showAll=1");
    EXPECT_EQ(game::links::more_games_link1, "https://p/more") << "only the android table sets the second link";
    // On iOS the platform outranks the field: plate_form still says "android", yet id 11 becomes
    // the rating page and 22 the page for more games.
    engine::platform::set({engine::PlatformKind::Ios, false});
    load(R"({"name": "L3", "components": [{"type": "links", "fields": {"plate_form": "android", )" + table + "}}]}");
    EXPECT_EQ(game::links::rate_us_link, "itms-apps://itunes.apple.com/app/id11");
    EXPECT_EQ(game::links::more_games_link1, "itms-apps://itunes.apple.com/app/id22");
}

}  // namespace
