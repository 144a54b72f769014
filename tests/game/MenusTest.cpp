// The road from launch to a level: the consent question asked once, the loading bar that holds the main
// menu back, the main menu's panels and exit dialog, and the loading panel every scene switches through.
#include <string>
#include <vector>

#include "GameWorld.h"
#include "engine/audio/AudioSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Widgets.h"
#include "game/audio/GameManager1.h"
#include "game/meta/game_data.h"
#include "game/meta/loading_text.h"
#include "game/meta/UIFader.h"
#include "game/meta/UIManager.h"
#include "game/meta/main_menu_1.h"

namespace {

using engine::Entity;

// Fixture that drives the game's own scenes by button name and observes them from outside, through
// what is active in the hierarchy, what is stored in the preferences and which scene is current.
// Tests seed preferences and static flags before loading, because the scenes read them as they
// open.
class MenusTest : public testing_support::ContentTest {
protected:
    const std::string& scene() { return world().scenes().activeScene().name; }
    // A path that finds nothing counts as not shown, and an entity is shown only when its parents
    // are active too.
    bool shown(const std::string& path) {
        Entity* e = world().find(path);
        return e && e->activeInHierarchy();
    }
    // Frames until the active scene is no longer `from`; -1 when it still is after `limit` frames.
    int framesUntilLeaving(const std::string& from, int limit) {
        // Counting from 1 makes the result the number of steps taken, so a caller can add it to
        // the frames it has already stepped.
        for (int i = 1; i <= limit; ++i) {
            step();
            if (scene() != from) return i;
        }
        return -1;
    }
    // Looked up on each call because every openMenu builds the scene anew. Valid only while
    // main_menu is active, as neither result is checked for null.
    game::main_menu_1& menu() { return *world().find("MenuCanvas")->getComponent<game::main_menu_1>(); }
    void openMenu() {
        load("main_menu");
        step();
    }
};

TEST_F(MenusTest, TheFirstLaunchAsksForConsentAndTheBarFillsOnlyAfterTheAnswer) {
    load("preloading");
    step();
    EXPECT_TRUE(shown("Canvas/ConsentDialog"));
    EXPECT_FALSE(shown("Canvas/LoadingBar"));
    // The menu is loaded behind the dialog but never activates while the question is open.
    EXPECT_EQ(framesUntilLeaving("preloading", 600), -1);

    click("consent_yes");
    // Read straight after the click with no step between: the answer is stored and the panels are
    // swapped within the click itself.
    EXPECT_EQ(prefs().getInt("UserConsent"), 1);
    EXPECT_FALSE(shown("Canvas/ConsentDialog"));
    EXPECT_TRUE(shown("Canvas/LoadingBar"));
    step(180);
    // 180 frames are 3 s of the 6, so the bar is half full. The tolerance of 0.02 is worth about
    // seven frames.
    EXPECT_NEAR(world().find("Canvas/LoadingBar/Fill")->getComponent<engine::Image>()->fillAmount, 0.5f, 0.02f);
    // No sooner than the 6 s of "fake_loading_time_factor" after the answer, and at once after them.
    const int frames = 180 + framesUntilLeaving("preloading", 400);
    EXPECT_GE(frames, 360);
    EXPECT_LE(frames, 363);
    EXPECT_EQ(scene(), "main_menu");
}

TEST_F(MenusTest, ALaterLaunchAsksNothingAndWaitsTheStoredTime) {
    struct Case {
        int consent;
        float factor;
        int minFrames, maxFrames;
    };
    // The factor is in seconds: 2.0 at 60 frames a second gives the 120 of the first case, while 0
    // lets the scene go almost at once. Consent 1 is a stored yes and 2 a stored no; either one
    // suppresses the question.
    for (const Case c : {Case{1, 2.0f, 120, 123}, Case{2, 0.0f, 1, 3}}) {
        SCOPED_TRACE(c.consent);
        prefs().setInt("UserConsent", c.consent);
        prefs().setFloat("fake_loading_time_factor", c.factor);
        load("preloading");
        step();
        EXPECT_FALSE(shown("Canvas/ConsentDialog"));
        EXPECT_TRUE(shown("Canvas/LoadingBar"));
        // The 1 is the step already taken above. A scene that never leaves gives 1 - 1 = 0, below
        // both minimums.
        const int frames = 1 + framesUntilLeaving("preloading", 400);
        EXPECT_GE(frames, c.minFrames);
        EXPECT_LE(frames, c.maxFrames);
        EXPECT_EQ(prefs().getInt("UserConsent"), c.consent);
    }
}

TEST_F(MenusTest, RefusingConsentIsStoredAndTheGameGoesOn) {
    load("preloading");
    step();
    click("consent_no");
    EXPECT_EQ(prefs().getInt("UserConsent"), 2);
    // Only the departure matters here; the limit of 400 frames lies above the 360 of the default
    // wait.
    EXPECT_NE(framesUntilLeaving("preloading", 400), -1);
}

TEST_F(MenusTest, APreloadingSceneWithoutADialogGoesOnUnasked) {
    // The preloader names its loading panel but no dialog. The bar starts inactive, so its fill
    // can begin only once the preloader opens it.
    resources().addScene("bare", R"({"entities": [
      {"name": "Preloader", "components": [{"type": "preloadingscene", "fields": {"loading_panel": "Bar"}}]},
      {"name": "Bar", "active": false, "components": [{"type": "fake_loading", "fields": {"preloadingscene_script": "Preloader"}}]}]})");
    // Half a second is 30 frames, well inside the 60 allowed below.
    prefs().setFloat("fake_loading_time_factor", 0.5f);
    load("bare");
    EXPECT_NE(framesUntilLeaving("bare", 60), -1);
    EXPECT_EQ(scene(), "main_menu");
    EXPECT_TRUE(log_.contains("No consent dialog set on Preloader"));
    // Going on without a dialog must not be recorded as an answer, so that a later launch can
    // still ask.
    EXPECT_FALSE(prefs().hasKey("UserConsent"));
}

TEST_F(MenusTest, TheMenuOpensOnItsMainPanelWithTheCoinsAndHalfVolumesWhenAbsent) {
    prefs().setInt("total_coins", 345);
    openMenu();
    EXPECT_TRUE(shown("MenuCanvas/MainPanel"));
    EXPECT_FALSE(shown("MenuCanvas/LevelSelection"));
    EXPECT_EQ(world().find("MenuCanvas/MainPanel/CoinsBox/Value")->getComponent<engine::Text>()->text, "345");
    // openMenu goes straight to main_menu, so the volume keys are absent and the menu creates them
    // at one half. A launch through the preloading scene would have stored 1.0 for both first.
    EXPECT_FLOAT_EQ(prefs().getFloat("music_value"), 0.5f);
    EXPECT_FLOAT_EQ(prefs().getFloat("sound_value"), 0.5f);
    EXPECT_FLOAT_EQ(game::GameManager1::music_volume, 0.5f);
    EXPECT_EQ(menu().level_no, 1);
    EXPECT_EQ(world().time().targetFrameRate(), 60);
}

TEST_F(MenusTest, BackFromALevelByNextOpensOnLevelSelectionOnce) {
    // The flag is static and outlives the scene. The menu consumes it on opening, which is why the
    // second openMenu lands on the main panel again.
    game::main_menu_1::coming_from_inner_scene = true;
    openMenu();
    EXPECT_FALSE(shown("MenuCanvas/MainPanel"));
    EXPECT_TRUE(shown("MenuCanvas/LevelSelection"));
    EXPECT_FALSE(game::main_menu_1::coming_from_inner_scene);
    openMenu();
    EXPECT_TRUE(shown("MenuCanvas/MainPanel"));
}

// The steps form one walk through the menu, each starting from the panels the previous one left
// open, so their order cannot be changed freely.
TEST_F(MenusTest, PanelsOpenAndCloseFromTheirButtons) {
    openMenu();
    // Each step: the button pressed, then what shows and what does not.
    struct Step {
        const char* button;
        // Names relative to MenuCanvas. Panels that open over another are listed together with it:
        // the weapons leave the character selection active, and the store leaves the main panel
        // active.
        std::vector<const char*> shownAfter, hiddenAfter;
    };
    const std::vector<Step> steps = {
        {"play_btn", {"LevelSelection"}, {"MainPanel", "exit_btn", "StripeTop"}},
        {"level_back_btn", {"MainPanel", "exit_btn"}, {"LevelSelection"}},
        {"characters_btn", {"CharacterSelection"}, {"MainPanel"}},
        {"character_weapons_btn", {"WeaponSelection", "CharacterSelection"}, {}},
        {"weapon_back_btn", {"CharacterSelection"}, {"WeaponSelection"}},
        {"character_back_btn", {"MainPanel"}, {"CharacterSelection"}},
        {"store_btn", {"StorePanel", "MainPanel"}, {}},
        {"store_back_btn", {"MainPanel"}, {"StorePanel"}},
        {"settings_btn", {"Settings"}, {"MainPanel"}},
        {"settings_back_btn", {"MainPanel"}, {"Settings"}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.button);
        click(s.button);
        for (const char* p : s.shownAfter) EXPECT_TRUE(shown(std::string("MenuCanvas/") + p)) << p;
        for (const char* p : s.hiddenAfter) EXPECT_FALSE(shown(std::string("MenuCanvas/") + p)) << p;
    }
}

// What a tap in the middle of the exit button reaches, on every road through the menu: the button on the
// main panel alone. The level selection hides it, by either road in; every other panel covers it.
TEST_F(MenusTest, TheExitButtonTakesATapOnTheMainPanelAlone) {
    // This first visit only serves to measure the button; each road below opens the menu again.
    openMenu();
    Entity* exitButton = world().find("MenuCanvas/exit_btn");
    // The rectangle is in canvas units while the hit test takes screen ones, hence the scale: a
    // centre at (100, 50) with a factor of 2 is tested at (200, 100).
    const engine::Vec2 middle = engine::rectOf(*exitButton).center() *
                                exitButton->getComponent<engine::RectLayout>()->canvas()->scaleFactor();
    struct Road {
        const char* name;
        std::vector<const char*> presses;
        bool reachesExit = false;
        // Stands for arriving from a level instead of pressing play, the second way into the level
        // selection.
        bool fromALevelsNext = false;
    };
    const std::vector<Road> roads = {
        {"the main panel", {}, true},
        {"play", {"play_btn"}},
        {"a level's next", {}, false, true},
        {"characters", {"characters_btn"}},
        {"weapons", {"weapons_btn"}},
        {"weapons over characters", {"characters_btn", "character_weapons_btn"}},
        {"store", {"store_btn"}},
        {"store over characters", {"characters_btn", "character_store_btn"}},
        {"settings", {"settings_btn"}},
        {"back from the level selection", {"play_btn", "level_back_btn"}, true},
        {"back from the store", {"store_btn", "store_back_btn"}, true},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        // Assigned for every road, false included, so the choice never depends on what an earlier
        // road left behind.
        game::main_menu_1::coming_from_inner_scene = road.fromALevelsNext;
        openMenu();
        for (const char* button : road.presses) click(button);
        // Gives the panels just opened a frame before the hit test looks at them.
        step();
        const Entity* touched = engine::UISystem::of(world()).hitTest(middle);
        // The result may be null when the tap reaches nothing, so the pointer is tested before its
        // name is read, here and in the message.
        EXPECT_EQ(touched && touched->name() == "exit_btn", road.reachesExit) << (touched ? touched->name() : "nothing");
    }
}

// The stored strings answer "is it muted?", so "yes" goes with the off icon and "no" with sound
// playing. The first press on either button therefore stores "yes".
TEST_F(MenusTest, TheMusicAndSoundButtonsFlipTheirKeysAndIcons) {
    openMenu();
    click("settings_btn");
    step();
    auto icon = [&](const char* row, const char* btn) {
        return world().find(std::string("MenuCanvas/Settings/") + row + "/" + btn)->getComponent<engine::Image>()->sprite;
    };
    EXPECT_EQ(icon("MusicRow", "music_btn"), "music_on");
    click("music_btn");
    EXPECT_EQ(prefs().getString("Music"), "yes");
    EXPECT_TRUE(game::GameManager1::isMusicMute);
    EXPECT_EQ(icon("MusicRow", "music_btn"), "music_off");
    click("music_btn");
    EXPECT_EQ(prefs().getString("Music"), "no");
    click("sound_btn");
    EXPECT_EQ(prefs().getString("Sound"), "yes");
    EXPECT_TRUE(game::GameManager1::isSoundMute);
    EXPECT_EQ(icon("SoundRow", "sound_btn"), "sound_off");
}

TEST_F(MenusTest, MostButtonsClickButTheSoundToggleAndTheBackFromCharactersDoNot) {
    openMenu();
    // Counts all the click sounds recorded so far, so the loop below compares the count before and
    // after each press.
    auto clicks = [&] {
        std::size_t n = 0;
        for (const auto& p : engine::AudioSystem::of(world()).recording()->plays()) n += p.clip.str() == "click";
        return n;
    };
    // The order matters because muting carries over. The sound toggle is silent in both
    // directions, and while sound is off the settings buttons are silent too; after the second
    // toggle the same settings_back_btn counts 1 where it counted 0 before. Muting the music does
    // not silence its own click.
    const std::vector<std::pair<const char*, std::size_t>> presses = {
        {"play_btn", 1},     {"level_back_btn", 1}, {"characters_btn", 1}, {"character_back_btn", 0}, {"settings_btn", 1},
        {"music_btn", 1},    {"sound_btn", 0},      {"settings_back_btn", 0},  // the sound is muted now
        {"settings_btn", 0}, {"sound_btn", 0},      {"settings_back_btn", 1}};
    for (const auto& [button, expected] : presses) {
        const std::size_t before = clicks();
        click(button);
        EXPECT_EQ(clicks() - before, expected) << button;
    }
}

TEST_F(MenusTest, ALevelButtonSelectsTheLevelAndLoadsItBehindTheLoadingPanel) {
    // Unlocks level 5, whose button is pressed below.
    prefs().setInt("levels_unlocked", 5);
    openMenu();
    click("play_btn");
    click("level_5");
    EXPECT_EQ(game::game_data::Instance(world()).level_no, 5);
    EXPECT_FALSE(shown("MenuCanvas/LevelSelection"));
    EXPECT_TRUE(shown("MenuCanvas/LoadingPanel"));
    EXPECT_NE(framesUntilLeaving("main_menu", 60), -1);
    // Every level uses this one scene; only the number in game_data tells them apart, so it is
    // checked again after the load.
    EXPECT_EQ(scene(), "1");
    EXPECT_EQ(game::game_data::Instance(world()).level_no, 5);
}

// The stored answer to the rating question, the buttons pressed in turn, what each press did ('?' the
// question shows, 'R' the rating panel shows, 'Q' the game quits), and the answer stored at the end.
struct ExitCase {
    // -1 means not answered yet, 0 is stored by rate_no_btn and 1 by rate_yes_btn.
    int stored;
    std::vector<const char*> presses;
    // One press can add several letters, because a panel may still be showing when the game quits.
    // In "?RRQ" the exit button gives '?', yes gives 'R', and closing the rating panel gives "RQ".
    const char* expected;
    int storedAfter;
};

// Builds on the menu fixture for its helpers and adds the parameter, so each case starts from a
// fresh fixture.
class ExitDialogTest : public MenusTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(ExitDialogTest, TheExitButtonAsksTheRatingQuestionFirst) {
    const ExitCase& c = GetParam();
    prefs().setInt("yes_no_rate_us", c.stored);
    openMenu();
    std::string seen;
    for (const char* b : c.presses) {
        // Asserted, not expected: a case whose game quits early stops at once instead of going on
        // pressing buttons.
        ASSERT_FALSE(world().quitRequested()) << "pressed " << b << " after quitting";
        click(b);
        if (shown("MenuCanvas/WantToRate")) seen += '?';
        if (shown("MenuCanvas/RateUs")) seen += 'R';
        if (world().quitRequested()) seen += 'Q';
    }
    EXPECT_EQ(seen, c.expected);
    EXPECT_EQ(prefs().getInt("yes_no_rate_us"), c.storedAfter);
}

// A stored 1 goes straight to the rating panel and a stored 0 quits without asking. In the third
// case the question is still open at the second press, so that press adds both '?' and 'Q', and
// the answer stays at -1.
INSTANTIATE_TEST_SUITE_P(Answers, ExitDialogTest,
                         ::testing::Values(ExitCase{-1, {"exit_btn", "rate_no_btn"}, "?Q", 0},
                                           ExitCase{-1, {"exit_btn", "rate_yes_btn", "rate_close_btn"}, "?RRQ", 1},
                                           ExitCase{-1, {"exit_btn", "exit_btn"}, "??Q", -1},  // asked once a visit
                                           ExitCase{1, {"exit_btn"}, "R", 1}, ExitCase{0, {"exit_btn"}, "Q", 0}));

// The loading panel template over a small scene of its own; "next" is what it loads.
class LoadingPanelTest : public testing_support::ContentTest {
protected:
    void SetUp() override {
        resources().addScene("next", R"({"entities": [{"name": "Next"}]})");
        resources().addScene("here", R"({"entities": [
          {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Hidden"},
            {"template": "LoadingPanel", "active": false}]}]})");
        load("here");
        // objs is what the panel hides while it is open. It is pointed at the one sibling here so
        // the tests can watch it go and come back.
        loading().objs = {world().find("Canvas/Hidden")};
    }
    // Found through its parent because the panel starts inactive and SetUp already needs it in
    // that state.
    Entity& panel() { return *world().find("Canvas")->findChild("LoadingPanel"); }
    game::loading_text& loading() { return *panel().getComponent<game::loading_text>(); }
    std::string caption() { return loading().loading_string->text; }
    std::string percent() { return loading().percentage_loaded->text; }
    float bar() { return loading().loading_bar->fillAmount; }
    const std::string& scene() { return world().scenes().activeScene().name; }
};

TEST_F(LoadingPanelTest, TheCaptionCyclesThroughOneTwoAndThreeDotsEveryEightFrames) {
    panel().setActive(true);
    // Hidden as soon as the panel is activated, before any frame has run.
    EXPECT_FALSE(world().find("Canvas")->findChild("Hidden")->activeSelf());
    std::vector<std::string> captions{caption()};  // by frame: captions[f] after frame f
    for (int f = 1; f <= 32; ++f) {
        step();
        captions.push_back(caption());
    }
    // Samples the first and last frame of each caption. The text changes at 8, 16 and 24, and at
    // 32 it wraps from three dots back to one.
    const std::vector<std::pair<int, std::string>> expected = {
        {8, "LOADING ."}, {15, "LOADING ."}, {16, "LOADING .."}, {23, "LOADING .."}, {24, "LOADING ..."}, {31, "LOADING ..."}, {32, "LOADING ."}};
    for (const auto& [frame, text] : expected) EXPECT_EQ(captions[frame], text) << "frame " << frame;
}

TEST_F(LoadingPanelTest, StartLoadingShowsTheProgressHoldsAt99AndThenLoadsTheNamedScene) {
    panel().setActive(true);
    panel().sendMessage(engine::Name("start_loading"), std::string("next"), engine::Receiver::Required);
    // One frame of waiting: the load starts and is read; from the next frame it is held at 0.9.
    step();
    EXPECT_EQ(percent(), "0%");
    EXPECT_FLOAT_EQ(bar(), 0.0f);
    std::vector<std::string> seen;
    int frames99 = 0;
    // The limit of 60 samples ends the loop if the next scene never comes; the checks below then
    // fail.
    while (scene() == "here" && seen.size() < 60) {
        step();
        // Once the scene has changed the panel is gone with the old one, so percent() would
        // dereference a missing canvas.
        if (scene() != "here") break;
        seen.push_back(percent());
        if (percent() == "99%") {
            ++frames99;
            EXPECT_FLOAT_EQ(bar(), 0.98f);
        }
    }
    // An exact count: letting the scene in a frame early fails just as holding it longer does.
    EXPECT_EQ(frames99, game::loading_text::framesAt99);
    EXPECT_EQ(scene(), "next");
}

TEST_F(LoadingPanelTest, StartLoadingLoadedReloadsTheActiveScene) {
    // The reloaded scene has the same name, so only a new id proves that a load took place.
    const int before = world().scenes().activeScene().id;
    panel().setActive(true);
    panel().sendMessage(engine::Name("start_loading_loaded"));
    step(30);
    EXPECT_EQ(scene(), "here");
    EXPECT_NE(world().scenes().activeScene().id, before);
}

// A scene that cannot be read, or read but not built: the panel says so, closes and shows what it hid.
TEST_F(LoadingPanelTest, ASceneThatCannotLoadIsLoggedAndThePanelGivesThePlayerBack) {
    // This text parses but names an unknown component, while "nowhere" is never registered, so the
    // two names fail at different stages of the load.
    resources().addScene("broken", R"({"entities": [{"name": "Bad", "components": [{"type": "NoSuchComponent"}]}]})");
    for (const char* name : {"nowhere", "broken"}) {
        // Both entities are set up again for each name, so the second pass does not depend on how
        // the first ended.
        world().find("Canvas/Hidden")->setActive(true);
        panel().setActive(true);
        panel().sendMessage(engine::Name("start_loading"), std::string(name));
        step(40);
        EXPECT_EQ(scene(), "here") << name;
        EXPECT_FALSE(panel().activeSelf()) << name;
        EXPECT_TRUE(world().find("Canvas/Hidden")) << name << ": what the panel hid shows again";
        // The log keeps the entries of both passes; including the scene's name in the text tells
        // them apart.
        EXPECT_TRUE(log_.contains("cannot load scene '" + std::string(name) + "'")) << name;
        EXPECT_TRUE(log_.contains("the loading panel closes: scene '" + std::string(name) + "' did not load")) << name;
    }
}

// The menu's own loading panel: a level that cannot load leaves the player on the level selection.
TEST_F(MenusTest, ALevelThatCannotLoadLeavesThePlayerOnTheLevelSelection) {
    // Registering under the name "1" puts an unbuildable scene in place of the game's level scene
    // for this test.
    resources().addScene("1", R"({"entities": [{"name": "Bad", "components": [{"type": "NoSuchComponent"}]}]})");
    prefs().setInt("levels_unlocked", 2);
    openMenu();
    click("play_btn");
    click("level_2");
    // The selection closes at the click, before the load is known to fail, so its return further
    // down is the panel's doing.
    EXPECT_FALSE(shown("MenuCanvas/LevelSelection"));
    step(60);
    EXPECT_EQ(scene(), "main_menu");
    EXPECT_TRUE(shown("MenuCanvas/LevelSelection"));
    EXPECT_FALSE(shown("MenuCanvas/MainPanel")) << "only what showed comes back";
    EXPECT_FALSE(shown("MenuCanvas/LoadingPanel"));
}

// The level already chosen is played only while it is unlocked; otherwise the newest unlocked one.
TEST_F(MenusTest, PlayLevelPlaysOnlyAnUnlockedLevel) {
    struct Case {
        int chosen, unlocked, played;
    };
    // Choosing 7 with 3 unlocked plays 3. Choosing 0 with 2 unlocked plays 2, as 0 is no level and
    // also falls back to the newest.
    for (const Case c : {Case{2, 3, 2}, Case{3, 3, 3}, Case{7, 3, 3}, Case{0, 2, 2}}) {
        prefs().setInt("levels_unlocked", c.unlocked);
        openMenu();
        // Set after the menu is open, and the handler is called directly, so a locked number
        // reaches it without passing through a level button.
        game::game_data::Instance(world()).level_no = c.chosen;
        menu().play_btn_level();
        EXPECT_EQ(game::game_data::Instance(world()).level_no, c.played) << c.chosen << " of " << c.unlocked;
        EXPECT_NE(framesUntilLeaving("main_menu", 60), -1);
        EXPECT_EQ(scene(), "1");
    }
}

// Named screens with a fader: screens A, B twice (the last wins) and one whose entity is missing.
class NamedScreensTest : public testing_support::GameTest {
protected:
    // A small scene written out here, with no game content. B appears twice to show which entry
    // wins, and Ghost has a null entity to show that a broken entry is reported without stopping
    // the rest.
    void SetUp() override {
        loadScene("screens", R"({"entities": [{"name": "UI", "components": [
            {"type": "Canvas"},
            {"type": "UIManager", "fields": {"UI_fader": "UI/Fader", "UIMenus": [
              {"UI_Name": "A", "UI_Gameobject": "UI/A"}, {"UI_Name": "B", "UI_Gameobject": "UI/B"},
              {"UI_Name": "B", "UI_Gameobject": "UI/B2"}, {"UI_Name": "Ghost", "UI_Gameobject": null}]}}],
          "children": [{"name": "A"}, {"name": "B"}, {"name": "B2"},
            {"name": "Fader", "components": [{"type": "Image"}, {"type": "UIFader", "fields": {"img": "UI/Fader"}}]}]}]})");
    }
    game::UIManager& ui() { return *world().find("UI")->getComponent<game::UIManager>(); }
    // Joins the names of the active screens in the fixed order A, B, B2, so one string comparison
    // covers what shows and what does not.
    std::string shownScreens() {
        std::string out;
        for (const char* n : {"A", "B", "B2"})
            if (world().find("UI")->findChild(n)->activeSelf()) out += std::string(out.empty() ? "" : " ") + n;
        return out;
    }
    engine::Image& fader() { return *world().find("UI/Fader")->getComponent<engine::Image>(); }
};

TEST_F(NamedScreensTest, ShowMenuShowsOneScreenAndFadesTheInterfaceIn) {
    // The scene text marks none of the screens inactive, so the manager itself has closed them by
    // now.
    EXPECT_EQ(shownScreens(), "");
    EXPECT_TRUE(log_.contains("Null ref found in UI with name: Ghost"));
    ui().ShowMenu("B");
    EXPECT_EQ(shownScreens(), "B2");
    // The second argument keeps the other screens open; left out, as in the call before, it closes
    // them.
    ui().ShowMenu("A", false);
    EXPECT_EQ(shownScreens(), "A B2");
    // 0.3 s of delay, then a second from opaque to clear, and the image goes.
    step(19);
    EXPECT_TRUE(fader().enabled());
    EXPECT_NEAR(fader().color.a, 1.0f, 0.05f);
    step(30);
    EXPECT_NEAR(fader().color.a, 0.5f, 0.05f);
    step(40);
    EXPECT_FALSE(fader().enabled());
    EXPECT_FLOAT_EQ(fader().color.a, 0.0f);
    ui().CloseMenu("A");
    EXPECT_EQ(shownScreens(), "B2");
}

TEST_F(NamedScreensTest, AMissingScreenIsLoggedAndTheFadeStillRuns) {
    ui().ShowMenu("Nope");
    EXPECT_TRUE(log_.contains("no menu found with name: Nope"));
    EXPECT_EQ(shownScreens(), "");
    // About 0.33 s, just after the delay, when a fade that runs still has its image on.
    step(20);
    EXPECT_TRUE(fader().enabled());
}

TEST_F(NamedScreensTest, AFadeOutEndsOpaqueAndKeepsTheImage) {
    world().find("UI/Fader")->getComponent<game::UIFader>()->Fade(game::UIFader::FADE::FadeOut, 0.5f, 0.0f);
    // Two frames are 0.033 s of the 0.5, an alpha of about 0.07. The 40 that follow run well past
    // the end, where the image must stay on to keep covering the screen.
    step(2);
    EXPECT_LT(fader().color.a, 0.1f);
    step(40);
    EXPECT_TRUE(fader().enabled());
    EXPECT_FLOAT_EQ(fader().color.a, 1.0f);
}

}  // namespace

