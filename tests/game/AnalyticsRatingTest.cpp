// The level analytics events, the rating prompt after a won level with its panels and links, and the
// share offer with its reward and the Android share plugin's call.
#include <memory>
#include <string>
#include <vector>

#include "GameWorld.h"
#include "engine/net/Links.h"
#include "engine/prefs/PrefStore.h"
#include "engine/services/Analytics.h"
#include "engine/services/AndroidBridge.h"
#include "engine/services/Platform.h"
#include "engine/ui/Widgets.h"
#include "game/enemies/GameManager.h"
#include "game/meta/Share.h"
#include "game/meta/main_menu_1.h"
#include "game/meta/game_data.h"
#include "game/promo/Get_Data_From_Server.h"
#include "game/promo/links.h"
#include "game/ui/IngameGui.h"

namespace {

using game::IngameGui;

// An opener whose launch fails, as a missing system opener does.
class FailingOpener : public engine::LinkOpener {
public:
    bool launch(const std::string&) override { return false; }
};

// One closed panel as JSON, ready to be pasted into a list of children. Starting inactive matters:
// a panel found open later was opened by the code under test.
std::string panel(const std::string& name, const std::string& children = "") {
    return R"({"name": ")" + name + R"(", "active": false, "children": [)" + children + "]}";
}

class AnalyticsRatingTest : public testing_support::GameTest {
protected:
    // The links are static, and one test replaces the rating link with a bad one, so they are set
    // afresh for each test.
    AnalyticsRatingTest() {
        game::links::rate_us_link = "market://details?id=com.vextral";
        game::links::more_games_link = "https://example.org/maker";
        game::links::more_games_link1 = "https://example.org/maker1";
    }

    // A level of `level`, with a promotion feed of account "vx" unless `withFeed` is false.
    void loadLevel(int level, bool withFeed = true) {
        // Set before the scene loads, so the start event and the end-of-level rules all see this
        // level.
        game::game_data::Instance(world()).level_no = level;
        // The piece carries its own trailing comma, so leaving the feed out still gives a valid
        // list.
        const std::string feed =
            withFeed ? R"({"name": "Promo", "tag": "ads_obj", "components": [{"type": "Get_Data_From_Server"}]},)" : "";
        // Success and Fail start inactive because their analytics components report when the panel
        // opens. ShareUs is the exception and starts open, so finding it closed means that
        // something hid it. RateBtn is first bound to simple_share, which lets a test see whether
        // rate_us_check replaced that handler.
        loadScene("level", R"({"entities": [)" + feed + R"(
          {"name": "Hero", "tag": "Player", "components": [{"type": "HealthSystem", "fields": {"is_player": true, "MaxHp": 100, "CurrentHp": 100}}]},
          {"name": "Stock", "tag": "store_item_controller", "components": [{"type": "store_item_controller"}]},
          {"name": "Start", "components": [{"type": "level_Start_analytics"}, {"type": "Share"}]},
          {"name": "Gui", "tag": "Ingamegui", "components": [{"type": "GameManager"}, {"type": "IngameGui", "fields": {
            "level_success_panel": "Canvas/Success", "level_fail_panel": "Canvas/Fail",
            "game_end_total_coins": "Canvas/Success/Coins",
            "want_to_rate": "Canvas/WantToRate", "rate_us_panel": "Canvas/RateUs",
            "share_us_panel": "Canvas/ShareUs", "share_added_coins": "Canvas/Added", "btns": ["Canvas/Home"]}}]},
          {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Success", "active": false, "components": [{"type": "level_complete_analytics"}],
             "children": [{"name": "Coins", "components": [{"type": "Text"}]}]},
            {"name": "Fail", "active": false, "components": [{"type": "level_fail_analytics"}]},
            )" + panel("WantToRate") + "," + panel("RateUs") + "," + panel("Added") + "," + panel("Home") + R"(,
            {"name": "ShareUs"},
            {"name": "RateBtn", "components": [{"type": "Image"}, {"type": "Button", "fields": {"onClick": [{"target": "Gui", "method": "simple_share"}]}}, {"type": "rate_us_check"}],
             "children": [{"name": "Label", "components": [{"type": "Text"}]}]}]}]})");
        // The account name is the prefix of each event, as in "vx_Level_Start 1", so it is filled
        // in before the step that lets the level start.
        if (auto* promo = world().findWithTag(engine::Name("ads_obj")))
            promo->getComponent<game::Get_Data_From_Server>()->account_name_is = "vx";
        step();
    }

    IngameGui& gui() { return *world().findComponent<IngameGui>(); }
    engine::PrefStore& prefs() { return world().prefs(); }
    // Finds the root with find() and the rest with findChild(), which also returns inactive
    // children, so closed panels can be reached. "Canvas/RateBtn/Label" splits into "Canvas" and
    // "RateBtn/Label"; the root itself has to be active.
    engine::Entity& at(const std::string& path) {
        engine::Entity* root = world().find(path.substr(0, path.find('/')));
        engine::Entity* e = root ? root->findChild(path.substr(path.find('/') + 1)) : nullptr;
        EXPECT_NE(e, nullptr) << path;
        return *e;
    }
    bool shown(const std::string& path) { return at(path).activeSelf(); }

    // The result must be stored first, because call_game_end takes no argument and picks the
    // success or the fail panel from it.
    void endLevel(bool won) {
        auto* manager = world().findComponent<game::GameManager>();
        manager->is_game_status = won;
        manager->call_game_end();
    }

    // The events sent so far, as "name level".
    static std::vector<std::string> events() {
        std::vector<std::string> out;
        // at() and get<int> throw when the level number is absent or not an int, so a malformed
        // event fails the test instead of being listed wrongly.
        for (const auto& e : engine::analytics::recorded())
            out.push_back(e.name + " " + std::to_string(std::get<int>(e.values.at("level_number"))));
        return out;
    }
    static std::vector<std::string> opened() { return engine::links::recording()->opened; }
};

using Events = std::vector<std::string>;

// ---- the level events ----

// Each level is reported on its first start only, in unlock order; a level number below 1 counts as 1.
TEST_F(AnalyticsRatingTest, EachLevelsFirstStartIsReportedOnceByTheStartCount) {
    // The count holds the next level to report. Level 1 matches and moves it to 2, the repeat does
    // not match, level 2 moves it to 3, and then neither 1 nor 4 matches.
    loadLevel(1);
    EXPECT_EQ(prefs().getInt("level_start_count"), 2);
    loadLevel(1);
    loadLevel(2);
    loadLevel(1);
    loadLevel(4);  // not the next level to report: nothing, and the count waits
    EXPECT_EQ(events(), (Events{"vx_Level_Start 1", "vx_Level_Start 2"}));
    EXPECT_EQ(prefs().getInt("level_start_count"), 3);

    // Level 0 is corrected to 1, also in game_data. As the count stands at 3, it reports nothing,
    // and level 3 is still next.
    loadLevel(0);
    EXPECT_EQ(game::game_data::Instance(world()).level_no, 1);
    loadLevel(3);
    EXPECT_EQ(events().back(), "vx_Level_Start 3");
}

TEST_F(AnalyticsRatingTest, EveryCompletionAndEveryFailureIsReported) {
    loadLevel(4);
    endLevel(false);
    // Closing and reopening the panel sends a second event: the report hangs on the panel opening,
    // not on the level ending.
    at("Canvas/Fail").setActive(false);
    at("Canvas/Fail").setActive(true);
    loadLevel(4);
    endLevel(true);
    loadLevel(4);
    endLevel(true);
    EXPECT_EQ(events(), (Events{"vx_Level_Fail 4", "vx_Level_Fail 4", "vx_Level_Complete 4", "vx_Level_Complete 4"}));
}

TEST_F(AnalyticsRatingTest, WithoutAFeedNothingIsSentAndTheStartCountStays) {
    loadLevel(1, false);
    endLevel(false);
    loadLevel(1, false);
    endLevel(true);
    EXPECT_TRUE(events().empty());
    // Level 1 did start, but unsent: the count still says 1, so the event can go out once a feed
    // is there.
    EXPECT_EQ(prefs().getInt("level_start_count"), 1) << "created, not advanced";
}

// ---- the rating prompt ----

TEST_F(AnalyticsRatingTest, AWonLevelAsksOrOffersTheRatingByTheAnswerTheLinkAndTheLevel) {
    // The first three fields are what the prompt decides on, the other three what must be visible
    // after the win.
    struct Case {
        int answer, linkOpened, level;
        bool question, rating, shareStays;
    };
    const Case cases[] = {
        {-1, 0, 4, true, false, true},   // never asked: the question
        {1, 0, 4, false, true, true},    // liked, even level: the rating panel
        {1, 0, 5, false, false, false},  // odd level: neither panel
        {1, 1, 4, false, false, false},  // the link was opened: neither, ever again
        {0, 0, 4, false, false, true},   // answered no: nothing
        {1, 0, 2, false, false, true},   // levels 1 and 2 are not asked
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "answer " << c.answer << ", opened " << c.linkOpened << ", level " << c.level);
        // Both answers are written before the level loads, and for every row, since the
        // preferences last from one row to the next.
        prefs().setInt("yes_no_rate_us", c.answer);
        prefs().setInt("rate_us_pressed", c.linkOpened);
        loadLevel(c.level);
        endLevel(true);
        EXPECT_EQ(shown("Canvas/WantToRate"), c.question);
        EXPECT_EQ(shown("Canvas/RateUs"), c.rating);
        EXPECT_EQ(shown("Canvas/ShareUs"), c.shareStays);
        // Follows the answer and the level only: rows two to four, answered 1 on levels 4 and 5,
        // show Home whether or not the rating panel came up. The last row, level 2, does not.
        EXPECT_EQ(shown("Canvas/Home"), c.answer == 1 && c.level > 2) << "btns come with either outcome";
    }
}

TEST_F(AnalyticsRatingTest, TheAnswersYesOffersTheRatingAndNoTurnsTheButtonIntoMoreGames) {
    prefs().setInt("yes_no_rate_us", -1);
    loadLevel(4);
    EXPECT_EQ(at("Canvas/RateBtn/Label").getComponent<engine::Text>()->text, "RATE US");
    endLevel(true);
    // Only 0 and 1 are answers. Any other number must leave the question open.
    gui().yes_or_no(7);
    EXPECT_TRUE(shown("Canvas/WantToRate")) << "not an answer";
    gui().yes_or_no(0);
    EXPECT_FALSE(shown("Canvas/WantToRate"));
    EXPECT_EQ(prefs().getInt("yes_no_rate_us"), 0);
    // The label changes as soon as the answer is given, without loading the scene again.
    EXPECT_EQ(at("Canvas/RateBtn/Label").getComponent<engine::Text>()->text, "MORE GAMES");
    at("Canvas/RateBtn").getComponent<engine::Button>()->press();
    EXPECT_EQ(opened(), (std::vector<std::string>{game::links::more_games_link})) << "its old handler is gone";

    // Puts the question back to "never asked" and takes the other branch. Level 6 is even and
    // above 2, so the rating panel can open at once after a yes.
    prefs().setInt("yes_no_rate_us", -1);
    loadLevel(6);
    endLevel(true);
    gui().yes_or_no(1);
    EXPECT_EQ(prefs().getInt("yes_no_rate_us"), 1);
    EXPECT_TRUE(shown("Canvas/RateUs"));
    // After a yes the same button leads to the rating link. Only the last entry is compared,
    // because the link opened in the first half is still in the list.
    at("Canvas/RateBtn").getComponent<engine::Button>()->press();
    EXPECT_EQ(opened().back(), game::links::rate_us_link);
}

// The prompt goes for good only once the rating link opened; a refused or failed link keeps it.
TEST_F(AnalyticsRatingTest, OnlyAnOpenedRatingLinkEndsThePrompt) {
    prefs().setInt("yes_no_rate_us", 1);
    for (const bool refused : {true, false}) {
        SCOPED_TRACE(refused ? "refused link" : "opener failed");
        // Two ways to fail: a link of a kind that is refused, and a good link whose opener reports
        // failure. Both must leave rate_us_pressed at 0.
        if (refused) game::links::rate_us_link = "javascript:alert(1)";
        else engine::links::setOpener(std::make_unique<FailingOpener>());
        loadLevel(4);
        endLevel(true);
        gui().rate_us_pressed();
        EXPECT_FALSE(shown("Canvas/RateUs"));
        EXPECT_EQ(prefs().getInt("rate_us_pressed"), 0);
        // Level 6 and not 5, because the rating panel comes on even levels only; an odd one would
        // pass for a prompt that has ended.
        loadLevel(6);
        endLevel(true);
        EXPECT_TRUE(shown("Canvas/RateUs")) << "asked again";
        game::links::rate_us_link = "market://details?id=com.vextral";
        // A null opener puts the usual one back, so the next round and the successful attempt
        // below do not run into the failing one.
        engine::links::setOpener(nullptr);
    }

    loadLevel(8);
    endLevel(true);
    gui().rate_us_pressed();
    // One entry only: neither of the failed attempts was recorded as opened.
    EXPECT_EQ(opened(), (std::vector<std::string>{game::links::rate_us_link}));
    EXPECT_EQ(prefs().getInt("rate_us_pressed"), 1);
    // Level 10 would normally bring the panel, being even and above 2, so its absence comes from
    // the opened link alone.
    loadLevel(10);
    endLevel(true);
    EXPECT_FALSE(shown("Canvas/RateUs"));
    EXPECT_FALSE(shown("Canvas/ShareUs"));
}

// ---- sharing ----

TEST_F(AnalyticsRatingTest, TheShareOfferPaysOnceOnEveryPlatformAndOnlyAndroidCallsThePlugin) {
    for (const auto kind : {engine::PlatformKind::Desktop, engine::PlatformKind::Android}) {
        SCOPED_TRACE(engine::platform::name(kind));
        engine::platform::set({kind, false});
        // The class is static and would survive from an earlier scene. Clearing it makes the Share
        // in the scene loaded below obtain it again.
        game::Share::sharePluginClass.reset();
        prefs().setInt("total_coins", 10);
        // Removes the mark of the first round's offer, so the second platform starts from the same
        // state: 10 coins, plus a reward of 100, makes 110.
        prefs().deleteKey("share_us_propmt");
        loadLevel(1);
        endLevel(false);
        gui().share_game();
        // The second call pays nothing more, but on Android it still calls the plugin, which is
        // why two calls are expected below.
        gui().share_game();
        EXPECT_EQ(prefs().getInt("share_us_propmt"), 1);
        EXPECT_EQ(prefs().getInt("total_coins"), 110) << "one reward a result";
        EXPECT_FALSE(shown("Canvas/ShareUs"));
        EXPECT_TRUE(shown("Canvas/Added"));
    }
    const auto& calls = engine::android_bridge::recorded();
    ASSERT_EQ(calls.size(), 2u) << "the desktop shares nothing";
    EXPECT_EQ(calls[0].className, game::Share::pluginClassName);
    EXPECT_EQ(calls[0].method, "share");
    EXPECT_EQ(calls[0].args, (std::vector<std::string>{"Vextral", "Real awesome game",
                                                       "Try this game as a challenge market://details?id=com.vextral"}));
    EXPECT_TRUE(log_.contains("sharePluginClass is not null"));
    EXPECT_EQ(log_.count("share call start"), 2u);
    EXPECT_EQ(log_.count("share call end"), 2u);
}

// The plugin class is process-wide: a scene's share works once any Share has obtained it, not before.
TEST_F(AnalyticsRatingTest, ASimpleShareNeedsThePluginClassSomeShareObtained) {
    engine::platform::set({engine::PlatformKind::Android, false});
    loadLevel(1);
    // Cleared after the load, because the scene's own Share has obtained the class by then.
    // Cleared any earlier, it would simply be filled in again.
    game::Share::sharePluginClass.reset();
    gui().simple_share();
    EXPECT_TRUE(engine::android_bridge::recorded().empty());
    // Obtained by hand, standing in for a Share in some other scene; the same button handler now
    // reaches the plugin.
    game::Share::sharePluginClass = engine::android_bridge::findClass(game::Share::pluginClassName);
    gui().simple_share();
    EXPECT_EQ(engine::android_bridge::recorded().size(), 1u);
    EXPECT_EQ(prefs().getInt("total_coins"), 0) << "a plain share pays nothing";
}

}  // namespace

namespace {

// The main menu's rating and share buttons on the game's own menu.
class MenuRatingTest : public testing_support::ContentTest {
protected:
    void openMenu() {
        load("main_menu");
        step();
    }
    // Looked up by its full path on each call, so the reference is never kept from a menu loaded
    // earlier.
    engine::Entity& rateButton() { return *world().find("MenuCanvas/MainPanel/rate_btn"); }
    game::main_menu_1& menu() { return *world().find("MenuCanvas")->getComponent<game::main_menu_1>(); }
};

// The menu's links are the scene's own: this game's store page and the maker's page of games.
TEST_F(MenuRatingTest, AfterANoTheRatingButtonOpensTheMakersGamesAndOnlyAnOpenedLinkCountsAsRated) {
    const std::string storePage = "https://play.google.com/store/apps/details?id=com.vextralstudio.vextral";
    // Stored before the menu opens, so the button already has its new label when the scene is up.
    prefs().setInt("yes_no_rate_us", 0);
    openMenu();
    EXPECT_EQ(rateButton().getComponentInChildren<engine::Text>()->text, "MORE GAMES");
    click("rate_btn");
    EXPECT_EQ(engine::links::recording()->opened,
              (std::vector<std::string>{"https://play.google.com/store/apps/developer?id=Vextral+Studio"}));

    engine::links::setOpener(std::make_unique<FailingOpener>());
    // Called on the menu directly, because after a no the button itself leads to the other link
    // and would not reach this method.
    menu().rate_us_main_menu();
    EXPECT_EQ(prefs().getInt("rate_us_pressed"), 0) << "the link did not open";
    engine::links::setOpener(nullptr);
    menu().rate_us_main_menu();
    EXPECT_EQ(prefs().getInt("rate_us_pressed"), 1);
    // The address comes from the menu scene's own settings; nothing in this test sets it.
    EXPECT_EQ(engine::links::recording()->opened.back(), storePage);
}

}  // namespace
