// The in-game interface on a small level: consumables, cooldowns, the clock, the boss's bar, pause and help,
// the audio toggles, the ways out of the level, and the result with its coins, unlock and rewards.
#include <string>
#include <vector>

#include "GameWorld.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Widgets.h"
#include "game/audio/GameManager1.h"
#include "game/core/HealthSystem.h"
#include "game/enemies/GameManager.h"
#include "game/level/time_controller.h"
#include "game/meta/game_data.h"
#include "game/player/PlayerCombat.h"
#include "game/ui/IngameGui.h"
#include "game/input/InputManager.h"
#include "game/ui/GameOverScrn.h"
#include "game/ui/LevelResult.h"
#include "game/ui/header_panel.h"
#include "game/ui/timer_counter.h"

namespace {

using game::IngameGui;

// Stands in for the loading panel and the strike effect: records what reaches them.
class Recorder : public engine::Component {
public:
    // Shared by the Loading and Strike entities, so calls from both land in one list in the order
    // they came. Being static, it outlives a scene load and a test, and has to be cleared by hand.
    static inline std::vector<std::string> received;
    // The scene name is joined on after a space, so a test can check the call and its argument as
    // one string such as "start_loading main_menu".
    void start_loading(std::string scene) { received.push_back("start_loading " + scene); }
    void start_loading_loaded() { received.push_back("start_loading_loaded"); }
    void StartCurrent() { received.push_back("StartCurrent"); }
    static void reflect(engine::TypeBuilder<Recorder>& t) {
        t.method("start_loading", &Recorder::start_loading)
            .method("start_loading_loaded", &Recorder::start_loading_loaded)
            .method("StartCurrent", &Recorder::StartCurrent);
    }
};

// Builds one entity as scene JSON, without a trailing comma, so callers join several with ","
// themselves.
std::string text(const std::string& name) { return R"({"name": ")" + name + R"(", "components": [{"type": "Text"}]})"; }
std::string image(const std::string& name) { return R"({"name": ")" + name + R"(", "components": [{"type": "Image"}]})"; }
// Panels start inactive, so a test that later finds one shown knows the interface opened it. The
// children come as an already joined list, and the empty default yields an empty array.
std::string panel(const std::string& name, const std::string& children = "") {
    return R"({"name": ")" + name + R"(", "active": false, "children": [)" + children + "]}";
}

// Length in seconds of one step, used to turn a duration into a step count. The casts at the uses
// truncate, so a count can come out one frame short, and the tests leave a margin for that.
constexpr double frame = 1.0 / 60.0;

// Loads a small level from inline JSON, presses the interface's buttons by calling its methods
// directly, and reads the outcome from the widgets, the preferences and the Recorder's list.
class IngameGuiTest : public testing_support::GameTest {
protected:
    // The Recorder must be registered before a scene that names it is loaded, and its static list
    // still holds what an earlier test left there.
    IngameGuiTest() {
        engine::registerComponent<Recorder>("Recorder");
        Recorder::received.clear();
    }

    // A level with a player at `hp` of 100, the interface with every widget it drives, and the stock.
    void loadLevel(const std::string& guiFields = "", int hp = 100) {
        // The same three labels go under both the success and the fail panel, and the full path
        // tells them apart.
        const std::string results = text("Coins") + "," + text("Time") + "," + text("Kills");
        // The guiFields text is spliced in straight after the last field, so it must be empty or
        // begin with a comma. The interface gets no loading_panel here unless a test passes one
        // that way, although the Loading entity itself is in the scene.
        loadScene("level", R"({"entities": [
          {"name": "Hero", "tag": "Player", "components": [{"type": "HealthSystem", "fields": {"is_player": true, "MaxHp": 100, "CurrentHp": )" +
                               std::to_string(hp) + R"(}}]},
          {"name": "Vocals"},
          {"name": "Stock", "tag": "store_item_controller", "components": [{"type": "store_item_controller"}]},
          {"name": "Loading", "active": false, "components": [{"type": "Recorder"}]},
          {"name": "Strike", "components": [{"type": "Recorder"}]},
          {"name": "Gui", "tag": "Ingamegui", "components": [{"type": "GameManager"}, {"type": "IngameGui", "fields": {
            "ingame_panel": "Canvas/Hud", "pause_panel": "Canvas/Pause", "help_panel": "Canvas/Help", "store_panel": "Canvas/Store",
            "vocals_sound": "Vocals", "intant_power_go": "Strike",
            "power_count": "Canvas/Hud/Power", "medi_kit_count": "Canvas/Hud/Medic", "time_remain_text": "Canvas/Hud/Clock",
            "Hurricane_Refresh_Content": "Canvas/Hud/Hurricane", "Sword_Refresh_Content": "Canvas/Hud/Sword",
            "BossHealthBar": "Canvas/Hud/Boss", "boss_image_bar_to_fill": "Canvas/Hud/Boss/Fill",
            "level_success_panel": "Canvas/Success", "level_fail_panel": "Canvas/Fail",
            "game_end_total_coins": "Canvas/Success/Coins", "game_end_total_time": "Canvas/Success/Time",
            "game_end_enemies_killed": "Canvas/Success/Kills",
            "level_failed_total_coins": "Canvas/Fail/Coins", "level_failed_total_time": "Canvas/Fail/Time",
            "level_failed_enemies_killed": "Canvas/Fail/Kills",
            "doubled_panel": "Canvas/Doubled", "double_coins_text": "Canvas/Doubled/Coins")" +
                               guiFields + R"(}}]},
          {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Hud", "children": [)" + text("Power") + "," + text("Medic") + "," + text("Clock") + "," + image("Hurricane") +
                               "," + image("Sword") + "," + panel("Boss", image("Fill")) + R"(]},
            )" + panel("Pause") + "," + panel("Help") + "," + panel("Store") + "," + panel("Success", results) + "," +
                               panel("Fail", results) + "," + panel("Doubled", text("Coins")) + R"(,
            {"name": "MusicBtn", "components": [{"type": "Image"}, {"type": "sprite_switch", "fields": {"Music": true, "image_1": "on", "image_2": "off"}}]},
            {"name": "SoundBtn", "components": [{"type": "Image"}, {"type": "sprite_switch", "fields": {"image_1": "on", "image_2": "off"}}]}]}]})");
        step();
    }

    // Looked up anew on each call, so after a second loadLevel it gives the new scene's interface.
    // It dereferences the result, so a level must be loaded first.
    IngameGui& gui() { return *world().findComponent<IngameGui>(); }
    engine::PrefStore& prefs() { return world().prefs(); }
    // Any entity by its path, active or not.
    engine::Entity& at(const std::string& path) {
        // Splits at the first slash: "Canvas/Hud/Power" becomes the root "Canvas" and the child
        // path "Hud/Power". Without a slash the whole path is the root's name.
        const std::size_t slash = path.find('/');
        for (engine::Entity* root : world().roots())
            if (root->name() == path.substr(0, slash)) {
                // A root with the right name but without the child does not end the search, since
                // another root may share the name.
                engine::Entity* e = slash == std::string::npos ? root : root->findChild(path.substr(slash + 1));
                if (e) return *e;
            }
        // The failure is recorded without stopping the test, so a reference still has to be
        // returned; the first root serves, which requires a loaded scene with at least one.
        ADD_FAILURE() << "no entity " << path;
        return *world().roots().front();
    }
    // The entity must carry a Text, as the pointer is not checked. The reference belongs to that
    // component, so it should not be kept across a scene load.
    const std::string& textAt(const std::string& path) { return at(path).getComponent<engine::Text>()->text; }
    engine::Image& imageAt(const std::string& path) { return *at(path).getComponent<engine::Image>(); }
    // Reads the entity's own flag and ignores its parents, so a child of a hidden panel can still
    // count as shown.
    bool shown(const std::string& path) { return at(path).activeSelf(); }
    int hp() { return at("Hero").getComponent<game::HealthSystem>()->CurrentHp; }

    // The level ends as the game manager ends it, after `seconds` with `kills`.
    void endLevel(bool won, float seconds, int kills) {
        // Time, kills and outcome must be in place before call_game_end, because the result is
        // worked out from them during that call.
        gui().time_remain = seconds;
        // This counter is static and keeps its value across levels, so it is set for each ending.
        game::GameManager::total_enemies_killed = kills;
        auto* manager = world().findComponent<game::GameManager>();
        manager->is_game_status = won;
        manager->call_game_end();
    }
};

// ---- consumables ----

TEST_F(IngameGuiTest, TheStockStartsAtOneOfEachAndMirrorsTheStoreOnTheButtons) {
    loadLevel();
    // No preference was written before the load, so these ones come from the level's own start.
    EXPECT_EQ(prefs().getInt("Intant_Power_Kill"), 1);
    EXPECT_EQ(prefs().getInt("Player_Medic"), 1);
    EXPECT_EQ(textAt("Canvas/Hud/Power"), "1");

    prefs().setInt("Intant_Power_Kill", 5);
    prefs().setInt("Player_Medic", 3);
    // Writing the preferences alone does not refresh the interface; this message makes the store's
    // values reach both the labels and the totals held by the interface.
    at("Stock").sendMessage(engine::Name("calculate_variable_values"));
    EXPECT_EQ(textAt("Canvas/Hud/Power"), "5");
    EXPECT_EQ(textAt("Canvas/Hud/Medic"), "3");
    EXPECT_EQ(gui().total_power_packs, 5);
    EXPECT_EQ(gui().total_medic_packs, 3);
}

TEST_F(IngameGuiTest, AMedicPackHealsAHundredClampedAndLeavesNoneBehind) {
    // 30 health plus 100 would be 130, which the maximum of 100 cuts off.
    loadLevel("", 30);
    gui().medic_presssed();
    EXPECT_EQ(hp(), 100);
    EXPECT_EQ(prefs().getInt("Player_Medic"), 0);
    EXPECT_EQ(textAt("Canvas/Hud/Medic"), "0");
    // Using up the last pack does not open the store; that takes a press with the stock already at
    // zero.
    EXPECT_FALSE(shown("Canvas/Store"));
}

TEST_F(IngameGuiTest, AFallenPlayerIsNotHealedAndKeepsThePack) {
    loadLevel("", 0);
    gui().medic_presssed();
    EXPECT_EQ(hp(), 0);
    EXPECT_EQ(prefs().getInt("Player_Medic"), 1);
}

TEST_F(IngameGuiTest, AnEmptyStockOpensTheStoreAndSilencesTheVoiceInsteadOfGoingNegative) {
    // Both consumables follow the same rule, so each takes a turn as the empty one.
    for (const char* key : {"Player_Medic", "Intant_Power_Kill"}) {
        prefs().setInt("Player_Medic", 1);
        prefs().setInt("Intant_Power_Kill", 1);
        // Written after both were set to one, so just the item under test is empty and the
        // previous pass leaves no trace. All of it precedes the load, so the level starts with
        // this stock.
        prefs().setInt(key, 0);
        // Health of 40 leaves room to heal, so a heal given without a pack would show up.
        loadLevel("", 40);
        if (std::string(key) == "Player_Medic") gui().medic_presssed();
        else gui().intant_power_btn_pressed();
        EXPECT_TRUE(shown("Canvas/Store")) << key;
        EXPECT_FALSE(shown("Vocals")) << key;
        EXPECT_EQ(prefs().getInt(key), 0) << key;
        EXPECT_EQ(hp(), 40) << key;
        // The strike must not launch on an empty stock. The list is not cleared between passes, so
        // it has to stay empty throughout.
        EXPECT_TRUE(Recorder::received.empty()) << key;

        gui().back_of_store_ingame();
        EXPECT_FALSE(shown("Canvas/Store"));
        EXPECT_TRUE(shown("Vocals"));
    }
}

TEST_F(IngameGuiTest, AnInstantPowerKillIsTakenFromTheStockAndLaunchesTheStrike) {
    loadLevel();
    gui().intant_power_btn_pressed();
    EXPECT_EQ(prefs().getInt("Intant_Power_Kill"), 0);
    EXPECT_EQ(textAt("Canvas/Hud/Power"), "0");
    // Comparing the whole list also proves that the strike was started exactly once and that
    // nothing else was called.
    EXPECT_EQ(Recorder::received, std::vector<std::string>{"StartCurrent"});
}

// ---- cooldowns ----

TEST_F(IngameGuiTest, ACooldownBlocksItsButtonRunsOnScaledTimeAndEndsOnce) {
    struct Case {
        const char* message;
        const char* overlay;
        float seconds;
    };
    for (const Case& c : {Case{"Refresh_Hurricane", "Canvas/Hud/Hurricane", 7}, Case{"Refresh_Sword", "Canvas/Hud/Sword", 12}}) {
        loadLevel();
        // Taken after the load, because each pass builds a new level and the earlier overlay is
        // gone with its scene.
        engine::Image& overlay = imageAt(c.overlay);
        at("Gui").sendMessage(engine::Name(c.message));
        // While the overlay is a raycast target it takes the clicks meant for the button beneath
        // it, which is how the cooldown blocks a press.
        EXPECT_TRUE(overlay.raycastTarget) << c.message;
        EXPECT_EQ(overlay.fillAmount, 1.0f);
        EXPECT_FLOAT_EQ(overlay.color.a, 0.5f);

        // Two seconds' worth of frames pass at time scale zero, and the fill must not move.
        world().time().setTimeScale(0);
        step(120);
        EXPECT_EQ(overlay.fillAmount, 1.0f) << "a paused game holds the cooldown";
        world().time().setTimeScale(1);
        // Half the cooldown at 60 frames a second: 7 seconds give 210 frames, or 3.5 seconds, and
        // a fill near 0.5.
        step(static_cast<int>(c.seconds * 30));
        EXPECT_NEAR(overlay.fillAmount, 0.5f, 0.01f) << c.message;
        EXPECT_TRUE(overlay.raycastTarget);

        // The second half, with two frames to spare so that accumulated rounding cannot leave the
        // cooldown just short of its end.
        step(static_cast<int>(c.seconds * 30) + 2);
        EXPECT_EQ(overlay.fillAmount, 0.0f);
        EXPECT_FALSE(overlay.raycastTarget) << "the button works again";
        EXPECT_EQ(overlay.color.a, 0.0f);
        // The end is handled once: the overlay is left alone afterwards.
        overlay.color.a = 0.3f;
        // The alpha was changed to a value the cooldown does not use, so handling the end again in
        // one of these frames would overwrite it.
        step(5);
        EXPECT_FLOAT_EQ(overlay.color.a, 0.3f) << c.message;
    }
}

// ---- the clock ----

TEST_F(IngameGuiTest, TheClockShowsWholeMinutesAndSecondsAndStopsAtTheEnd) {
    loadLevel();
    // The clock rounds to the nearest second before splitting: 59.6 becomes 60 and reads 01:00,
    // 59.4 becomes 59, and 125.2 becomes 125, which is 2 minutes and 5 seconds. Minutes do not
    // roll over into hours, so 3600 reads 60:00.
    for (const auto& [seconds, shown] : std::vector<std::pair<float, std::string>>{
             {0, "00:00"}, {125.2f, "02:05"}, {59.6f, "01:00"}, {59.4f, "00:59"}, {3600, "60:00"}}) {
        gui().time_remain = seconds;
        gui().update_time_gui();
        EXPECT_EQ(textAt("Canvas/Hud/Clock"), shown) << seconds;
    }
    // The label still holds 60:00 from the last pair above, so neither the 10 set by this ending
    // nor the 11 after it may appear.
    endLevel(false, 10, 0);
    gui().time_remain = 11;
    gui().update_time_gui();
    EXPECT_EQ(textAt("Canvas/Hud/Clock"), "60:00") << "the clock ignores calls after the end";
}

TEST_F(IngameGuiTest, TheLevelClockCountsPlayedTimeOnly) {
    loadLevel();
    engine::Entity* clock = world().createEntity("Clock");
    clock->addComponent<game::time_controller>();
    // Just over one second at 60 frames a second.
    step(61);
    EXPECT_EQ(textAt("Canvas/Hud/Clock"), "00:01");
    const float beforePause = gui().time_remain;
    world().time().setTimeScale(0);
    step(120);
    EXPECT_EQ(gui().time_remain, beforePause) << "paused time is not played time";
    world().time().setTimeScale(1);
    step(60);
    EXPECT_NEAR(gui().time_remain, beforePause + 1.0f, 0.02f);
    // endLevel writes time_remain, so passing the current value ends the level without moving the
    // clock.
    endLevel(true, gui().time_remain, 1);
    const float atEnd = gui().time_remain;
    step(60);
    EXPECT_EQ(gui().time_remain, atEnd) << "the clock stops with the level";
}

// ---- the boss's bar ----

TEST_F(IngameGuiTest, TheBossBarOpensOnTheBossAsItStandsFollowsItAndHidesTwoSecondsAfterItsDeath) {
    loadLevel();
    engine::Entity* boss = world().createEntity("Boss");
    auto* health = boss->addComponent<game::HealthSystem>();
    // The flags and the health are set before the message, since the bar is filled from the boss
    // as it stands: 150 of 200 gives 0.75 instead of a full bar.
    health->is_enemy = health->is_Boss = true;
    health->MaxHp = 200;
    health->CurrentHp = 150;
    engine::Image& fill = imageAt("Canvas/Hud/Boss/Fill");

    at("Gui").sendMessage(engine::Name("ShowBossHealthBar"));
    EXPECT_TRUE(shown("Canvas/Hud/Boss"));
    EXPECT_FLOAT_EQ(fill.fillAmount, 0.75f);
    // No frame is stepped between the blow and the check, so the bar has to follow the health
    // change at once: 100 of 200 is 0.5.
    health->SubstractHealth(50);
    EXPECT_FLOAT_EQ(fill.fillAmount, 0.5f);
    health->SubstractHealth(100);
    EXPECT_EQ(fill.fillAmount, 0.0f);
    // The two waits, 1.9 and then 0.2 seconds, bracket the two-second delay: the bar is still
    // there before it and gone by about 2.1.
    step(static_cast<int>(1.9 / frame));
    EXPECT_TRUE(shown("Canvas/Hud/Boss")) << "the empty bar stays a moment";
    step(static_cast<int>(0.2 / frame));
    EXPECT_FALSE(shown("Canvas/Hud/Boss"));
}

// ---- pause, help, HUD ----

TEST_F(IngameGuiTest, PauseAndHelpHoldTheGameAndGiveItBack) {
    loadLevel();
    gui().game_pause();
    EXPECT_EQ(world().time().timeScale(), 0.0f);
    EXPECT_TRUE(shown("Canvas/Pause"));
    EXPECT_FALSE(shown("Vocals"));
    gui().resume_pressed();
    EXPECT_EQ(world().time().timeScale(), 1.0f);
    EXPECT_FALSE(shown("Canvas/Pause"));
    EXPECT_TRUE(shown("Vocals"));

    gui().open_help_panel();
    EXPECT_EQ(world().time().timeScale(), 0.0f);
    EXPECT_TRUE(shown("Canvas/Help"));
    gui().resume_help();
    EXPECT_EQ(world().time().timeScale(), 1.0f);
    EXPECT_FALSE(shown("Canvas/Help"));

    // With help opened over the pause panel, closing help must not simply set the time scale back
    // to 1, or the game would run behind the open pause panel.
    gui().game_pause();
    gui().open_help_panel();
    gui().resume_help();
    EXPECT_EQ(world().time().timeScale(), 0.0f) << "help closed over the pause panel leaves the game paused";
    EXPECT_TRUE(shown("Canvas/Pause"));
}

TEST_F(IngameGuiTest, TheSwapButtonWaitsWhileAnItemIsInTheHand) {
    loadLevel();
    engine::Entity* swap = world().createEntity("Swap");
    // The level built by loadLevel has no swap button, so one is created and assigned to the field
    // directly.
    gui().SwapController = swap->addComponent<engine::Button>();
    game::PlayerCombat::pickedUpItemInHand = true;
    step();
    EXPECT_FALSE(gui().SwapController->interactable);
    // The flag is static, so returning it to false also keeps it from leaking into later tests.
    game::PlayerCombat::pickedUpItemInHand = false;
    step();
    EXPECT_TRUE(gui().SwapController->interactable);
}

// ---- audio toggles ----

TEST_F(IngameGuiTest, TheTogglesFlipTheStoredSwitchesAndTheButtonsIcons) {
    // "yes" in this preference means muted, hence the "off" icon below. It is written before the
    // load so that the button starts with the matching icon.
    prefs().setString("Music", "yes");
    loadLevel();
    EXPECT_EQ(imageAt("Canvas/MusicBtn").sprite, "off");
    // The pressed button's entity is passed along, and the icon on that entity is the one checked
    // afterwards.
    gui().music_clicked(&at("Canvas/MusicBtn"));
    EXPECT_EQ(prefs().getString("Music"), "no");
    EXPECT_FALSE(gui().isMusicMute);
    // The mute state lives in three places, the preference, the interface and this static flag,
    // and a toggle has to keep them in agreement.
    EXPECT_FALSE(game::GameManager1::isMusicMute);
    EXPECT_EQ(imageAt("Canvas/MusicBtn").sprite, "on");

    // The Sound preference was never written; a missing value counts as not muted, so the first
    // press stores "yes".
    gui().sound_clicked(&at("Canvas/SoundBtn"));
    EXPECT_EQ(prefs().getString("Sound"), "yes");
    EXPECT_TRUE(game::GameManager1::isSoundMute);
    EXPECT_EQ(imageAt("Canvas/SoundBtn").sprite, "off");
}

// ---- leaving the level ----

TEST_F(IngameGuiTest, TheWaysOutGoThroughTheLoadingPanel) {
    // Begins with a comma because it continues the field list inside the scene JSON.
    const std::string withLoading = R"(, "loading_panel": "Loading")";
    loadLevel(withLoading);
    gui().restart_btn_pressed();
    EXPECT_TRUE(shown("Loading"));
    EXPECT_EQ(Recorder::received, std::vector<std::string>{"start_loading_loaded"});

    // The list survives the reload, and the comparisons below expect a single entry.
    Recorder::received.clear();
    loadLevel(withLoading);
    // Pausing first sets the time scale to 0, so the check for 1 shows that going home releases
    // the pause.
    gui().game_pause();
    gui().home_btn_pressed();
    EXPECT_TRUE(IngameGui::home_btn);
    EXPECT_EQ(world().time().timeScale(), 1.0f);
    EXPECT_EQ(Recorder::received, std::vector<std::string>{"start_loading main_menu"});

    Recorder::received.clear();
    // Set before the level loads; the next button moves 21 to 22 and goes to the main menu instead
    // of straight into a level.
    game::game_data::Instance(world()).level_no = 21;
    loadLevel(withLoading);
    gui().next_btn_pressed();
    EXPECT_EQ(game::game_data::Instance(world()).level_no, 22);
    EXPECT_EQ(prefs().getInt("next_btn_counter"), 1);
    EXPECT_EQ(Recorder::received, std::vector<std::string>{"start_loading main_menu"});
}

TEST_F(IngameGuiTest, WithoutALoadingPanelTheWayOutSaysSo) {
    // Loaded without the extra field, so the interface has no loading panel and the restart is
    // expected to leave a log line.
    loadLevel();
    gui().restart_btn_pressed();
    EXPECT_NE(lastLogLine().find("no loading panel"), std::string::npos) << lastLogLine();
}

// ---- the result ----

TEST(LevelResultTest, CoinsAndTimes) {
    // The arguments are seconds and kills. 40 seconds for 3 kills is about 13.3 a kill and pays
    // 30, while 4 kills make it 10 a kill and pay 60. No kills in no time also pays 60, so zero
    // kills must be a valid input.
    EXPECT_EQ(game::level_result::paceBonus(40, 3), 30);
    EXPECT_EQ(game::level_result::paceBonus(40, 4), 60);
    EXPECT_EQ(game::level_result::paceBonus(0, 0), 60);
    // The three values fit 15 coins plus 5 for each level: 20 for level 1, 60 for level 9 and 115
    // for level 20.
    for (const auto& [level, coins] : std::vector<std::pair<int, int>>{{1, 20}, {9, 60}, {20, 115}})
        EXPECT_EQ(game::level_result::firstClearCoins(level), coins);
    // The result panel drops the fraction, so 119.9 reads 01:59, whereas the clock during play
    // rounds to the nearest second.
    for (const auto& [seconds, shown] : std::vector<std::pair<float, std::string>>{{119.9f, "01:59"}, {0, "00:00"}, {60, "01:00"}})
        EXPECT_EQ(game::level_result::panelTime(seconds), shown) << seconds;
}

TEST_F(IngameGuiTest, TheEndOfALevelPaysUnlocksAndShowsItsPanel) {
    // The first fields are the state before the level and how it ended; balance, unlockedAfter,
    // powerKills and shownCoins are what must be there afterwards.
    struct Case {
        const char* name;
        int unlocked, level, coins;
        float seconds;
        int kills;
        bool won;
        int balance, unlockedAfter, powerKills;
        std::string shownCoins;
    };
    // A win on the highest unlocked level is a first clear: level 1 adds 20 to 10 and unlocks
    // level 2. Level 9 pays 60 and leaves 4 power kills where the others leave the starting 1.
    // With 5 levels unlocked, level 2 is a replay, which pays the pace bonus of 30 or 60 and
    // unlocks nothing. A lost level pays nothing, and its panel shows the balance of 10, while a
    // won level's panel shows the coins earned.
    for (const Case& c : {
             Case{"first clear of level 1", 1, 1, 10, 30, 1, true, 30, 2, 1, "20"},
             Case{"first clear of level 9", 9, 9, 0, 30, 1, true, 60, 10, 4, "60"},
             Case{"slow replay of level 2", 5, 2, 100, 40, 3, true, 130, 5, 1, "30"},
             Case{"quick replay of level 2", 5, 2, 100, 40, 4, true, 160, 5, 1, "60"},
             Case{"lost first try", 1, 1, 10, 119.9f, 2, false, 10, 1, 1, "10"},
         }) {
        // Clears what the previous case stored, including its consumables, so the stock starts
        // again at one. The case's own values must follow this and precede the load.
        prefs().deleteAll();
        prefs().setInt("levels_unlocked", c.unlocked);
        prefs().setInt("total_coins", c.coins);
        game::game_data::Instance(world()).level_no = c.level;
        loadLevel();
        endLevel(c.won, c.seconds, c.kills);

        EXPECT_EQ(prefs().getInt("total_coins"), c.balance) << c.name;
        EXPECT_EQ(prefs().getInt("levels_unlocked"), c.unlockedAfter) << c.name;
        EXPECT_EQ(prefs().getInt("Intant_Power_Kill"), c.powerKills) << c.name;
        EXPECT_EQ(prefs().getInt("first_time"), 1) << c.name;
        const std::string shownPanel = c.won ? "Canvas/Success" : "Canvas/Fail";
        EXPECT_TRUE(shown(shownPanel)) << c.name;
        EXPECT_FALSE(shown(c.won ? "Canvas/Fail" : "Canvas/Success")) << c.name;
        EXPECT_FALSE(shown("Canvas/Hud")) << c.name;
        EXPECT_FALSE(shown("Vocals")) << c.name;
        EXPECT_EQ(textAt(shownPanel + "/Coins"), c.shownCoins) << c.name;
        EXPECT_EQ(textAt(shownPanel + "/Time"), game::level_result::panelTime(c.seconds)) << c.name;
        EXPECT_EQ(textAt(shownPanel + "/Kills"), std::to_string(c.kills)) << c.name;
        // An assertion that ends the test, because the lines below dereference the result.
        ASSERT_TRUE(gui().result());
        // The result holds the coins this level earned, not the balance: 30 less 10 is 20 for the
        // first case, and a lost level holds 0 even though its label shows 10.
        EXPECT_EQ(gui().result()->coins, c.won ? c.balance - c.coins : 0) << c.name;
        EXPECT_EQ(gui().result()->panel, c.won ? "Success" : "Fail");
    }
}

TEST_F(IngameGuiTest, ALevelPaysOnceAndItsPanelStaysAlone) {
    prefs().setInt("total_coins", 10);
    loadLevel();
    endLevel(true, 30, 1);
    // A second ending sent straight to the interface, past the game manager. The balance stays at
    // 10 plus 20, where paying twice would give 50.
    gui().game_ended(true);
    EXPECT_EQ(prefs().getInt("total_coins"), 30);
    EXPECT_EQ(prefs().getInt("levels_unlocked"), 2) << "the unlock is written once";
    // A blow landing after the end asks for the HUD back; the result panel keeps the screen.
    gui().setActiveIngamePanel();
    EXPECT_FALSE(shown("Canvas/Hud"));
}

TEST_F(IngameGuiTest, TheRewardedVideoDoublesTheLevelsCoinsAndTheShareAddsAHundred) {
    prefs().setInt("total_coins", 10);
    loadLevel();
    endLevel(true, 30, 1);
    // The level paid 20, taking 10 to 30, and the video pays the same 20 again for 50. Both labels
    // show the doubled 40, not the balance.
    gui().reward_video_add_coins();
    EXPECT_EQ(prefs().getInt("total_coins"), 50);
    EXPECT_TRUE(shown("Canvas/Doubled"));
    EXPECT_EQ(textAt("Canvas/Doubled/Coins"), "40");
    EXPECT_EQ(textAt("Canvas/Success/Coins"), "40");
    gui().ok_pressed_doubled();
    EXPECT_FALSE(shown("Canvas/Doubled"));

    gui().share_add_coins();
    EXPECT_EQ(prefs().getInt("total_coins"), 150);
    EXPECT_EQ(textAt("Canvas/Success/Coins"), "150") << "the share shows the balance";
}

// Repeated presses or completions of a reward pay nothing more; nothing pays before the end or, for the
// video, after a lost level.
TEST_F(IngameGuiTest, EachRewardPaysOnceAResult) {
    prefs().setInt("total_coins", 10);
    loadLevel();
    // Both rewards are tried while the level is still running, when there is no result for them to
    // belong to.
    gui().reward_video_add_coins();
    gui().share_add_coins();
    EXPECT_EQ(prefs().getInt("total_coins"), 10) << "no result yet";

    endLevel(true, 30, 1);
    // The two rewards alternate, so paying one must not make the other available again.
    for (int i = 0; i < 3; ++i) {
        gui().reward_video_add_coins();
        gui().share_add_coins();
    }
    EXPECT_EQ(prefs().getInt("total_coins"), 150) << "30, the video's 20 and the share's 100, once each";
    EXPECT_EQ(textAt("Canvas/Doubled/Coins"), "40");

    // The new level starts with no reward taken, so what stops the video here is the loss and not
    // the earlier payment.
    prefs().setInt("total_coins", 10);
    loadLevel();
    endLevel(false, 30, 1);
    gui().reward_video_add_coins();
    EXPECT_EQ(prefs().getInt("total_coins"), 10) << "a lost level has no coins to double";
}

// ---- the small result widgets ----

TEST_F(IngameGuiTest, TheRankHeaderShowsRankOneAndAQuarterBarOnAFreshStore) {
    loadScene("menu", R"({"entities": [{"name": "Header", "components": [{"type": "header_panel",
        "fields": {"player_rank": "Header/Rank", "rank_bar": "Header/Bar"}}], "children": [)" + text("Rank") + "," + image("Bar") + "]}]}");
    step();
    // The stored rank value counts from zero, so a value of 0 is displayed as rank 1.
    EXPECT_EQ(textAt("Header/Rank"), "1");
    EXPECT_FLOAT_EQ(imageAt("Header/Bar").fillAmount, 0.25f);
    EXPECT_EQ(prefs().getInt("rank_value"), 0);
}

TEST_F(IngameGuiTest, TheCountdownRunsOnRealTimeThroughAPauseAndClosesItself) {
    loadScene("offer", R"({"entities": [{"name": "Countdown", "components": [{"type": "Image"}, {"type": "timer_counter",
        "fields": {"total_time": 4, "counter_text": "Countdown/Seconds"}}], "children": [)" + text("Seconds") + "]}]}");
    // Stopping scaled time before the first step means that movement of the countdown can come
    // from unscaled time alone.
    world().time().setTimeScale(0);
    step(static_cast<int>(1.5 / frame));
    // After 1.5 of 4 seconds 2.5 remain, a fill of 0.625, and the label shows 2.
    EXPECT_NEAR(imageAt("Countdown").fillAmount, 2.5f / 4, 0.02f);
    EXPECT_EQ(textAt("Countdown/Seconds"), "2");
    // The scene gives this entity no Button, so the countdown must have added it.
    EXPECT_TRUE(at("Countdown").getComponent<engine::Button>()) << "the countdown catches clicks";
    // Brings the total to about 4.5 seconds, past the 4 it was given.
    step(static_cast<int>(3.0 / frame));
    EXPECT_FALSE(shown("Countdown"));
    // The configured length is unchanged after the countdown has run out.
    EXPECT_EQ(at("Countdown").getComponent<game::timer_counter>()->total_time, 4.0f);
}

TEST(GameOverScrnTest, TheCaptionBlendsItsColourKeysEvenlySpread) {
    const engine::Color red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1};
    using game::GameOverScrn;
    // Keys lie at equal distances from 0 to 1. Three keys sit at 0, 0.5 and 1, so 0.5 gives green
    // exactly and 0.75 is halfway from green to blue. A single key has no neighbour to blend with
    // and gives its colour at any position.
    EXPECT_EQ(GameOverScrn::evaluate({red, blue}, 0), red);
    EXPECT_EQ(GameOverScrn::evaluate({red, blue}, 1), blue);
    EXPECT_EQ(GameOverScrn::evaluate({red, blue}, 0.5f), (engine::Color{0.5f, 0, 0.5f, 1}));
    EXPECT_EQ(GameOverScrn::evaluate({red, green, blue}, 0.5f), green);
    EXPECT_EQ(GameOverScrn::evaluate({red, green, blue}, 0.75f), (engine::Color{0, 0.5f, 0.5f, 1}));
    EXPECT_EQ(GameOverScrn::evaluate({green}, 0.3f), green);
}

TEST_F(IngameGuiTest, TheGameOverScreenRestartsOnAPunchOrKickOnceAndReloadsTheScene) {
    loadScene("over", R"({"entities": [{"name": "Over", "components": [{"type": "GameOverScrn"}]}]})");
    step();
    // A reload keeps the scene's name, so the id is what shows that it happened and how often.
    const int loadedAs = world().scenes().activeScene().id;
    // This pointer belongs to the scene about to be replaced, so it must not be used once the
    // reload has run.
    auto* screen = world().findComponent<game::GameOverScrn>();
    game::InputManager::onCombatInputEvent.raise(game::INPUTACTION::JUMP);
    EXPECT_FALSE(screen->restartInProgress) << "only a punch or a kick restarts";
    game::InputManager::onCombatInputEvent.raise(game::INPUTACTION::KICK);
    EXPECT_TRUE(screen->restartInProgress);
    step(static_cast<int>(0.5 / frame));
    game::InputManager::onCombatInputEvent.raise(game::INPUTACTION::PUNCH);  // ignored: one restart at a time
    // Now about 1.1 seconds after the kick but 0.6 after the punch, so a punch that restarted the
    // one-second wait would have left the scene not yet reloaded.
    step(static_cast<int>(0.6 / frame));
    EXPECT_EQ(world().scenes().activeScene().name, "over");
    EXPECT_EQ(world().scenes().activeScene().id, loadedAs + 1) << "reloaded once, a second after the kick";
}

}  // namespace
