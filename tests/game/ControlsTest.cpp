// The player's controls: the controls page of the settings (rebinding, the swap, the reset), the stored
// bindings over the content's table, the pause key of a level, and what the fight keys do while a panel
// holds the game.
#include <string>
#include <vector>

#include "GameWorld.h"
#include "engine/input/InputBindings.h"
#include "engine/input/InputScript.h"
#include "engine/services/AdNetworks.h"
#include "engine/ui/Widgets.h"
#include "game/core/UnitState.h"
#include "game/input/ControlBindings.h"
#include "game/input/InputManager.h"
#include "game/meta/SavedKeys.h"

namespace {

using engine::KeyCode;
using engine::KeyDevice;
using game::INPUTACTION;
using game::InputManager;

// An unknown name fails the test but still returns a valid reference, to the first action, so the
// caller can go on without a crash. The list must not be empty.
const game::ControlAction& action(const std::string& name) {
    for (const game::ControlAction& a : game::controlActions())
        if (a.name == name) return a;
    ADD_FAILURE() << "no action " << name;
    return game::controlActions().front();
}

class ControlsTest : public testing_support::ContentTest {
protected:
    // NONE is dropped, leaving real actions only. heard_ is declared after actions and so
    // destroyed first, before the vector its callback writes to.
    ControlsTest() {
        heard_ = InputManager::onCombatInputEvent.subscribe([this](INPUTACTION a) {
            if (a != INPUTACTION::NONE) actions.push_back(a);
        });
    }
    const engine::InputBindings& defaults() {
        const engine::InputBindings* table = engine::InputBindings::load(resources());
        EXPECT_TRUE(table);
        return *table;
    }
    // The bindings a session plays: the stored ones over the content's.
    void startBindings() {
        // Works on a copy, so the content's table stays as it was for later comparison with
        // defaults(). The store is read at the call, so stored bindings have to be set before it.
        engine::InputBindings played = defaults();
        game::applyStoredBindings(prefs(), played);
        world().input().setBindings(played);
    }
    void press(const std::string& key) {
        feedFrame("key " + key + " down");
        feedFrame("key " + key + " up");
    }
    bool shown(const std::string& path) {
        const engine::Entity* e = world().find(path);
        return e && e->activeInHierarchy();
    }
    // A missing entity or label fails the test by path and yields an empty text instead of a null
    // dereference.
    std::string text(const std::string& path) {
        const engine::Entity* e = world().find(path);
        const engine::Text* t = e ? e->getComponent<engine::Text>() : nullptr;
        EXPECT_TRUE(t) << path;
        return t ? t->text : "";
    }
    std::string row(const std::string& action, const char* column) {
        return text("MenuCanvas/ControlsPanel/Page/Rows/row_" + action + "/" + column);
    }
    // The prefix covers keyboard and controller entries alike.
    std::vector<std::string> storedBindings() {
        std::vector<std::string> keys;
        for (const auto& [key, value] : prefs().entries())
            if (key.starts_with("binding_")) keys.push_back(key);
        return keys;
    }
    void openControlsPage() {
        startBindings();
        load("main_menu");
        step();
        click("settings_btn");
        click("controls_btn");
        step();
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(shown("MenuCanvas/ControlsPanel/Page"));
        ASSERT_FALSE(shown("MenuCanvas/Settings"));
    }
    // Without ads: the interstitial that pausing shows would cover the pause panel.
    void startFight() {
        engine::AdNetworks::of(world()).switchOff();
        startBindings();
        load("1");
        step();
        click("start_btn");
        step(5);
    }
    float playerX() { return player()->transform().position().x; }

    std::vector<INPUTACTION> actions;

private:
    engine::Subscription heard_;
};

TEST_F(ControlsTest, ThePageListsEachActionWithItsKeysAndControllerButtons) {
    openControlsPage();
    struct Row {
        const char* action;
        const char* keys;
        const char* pad;
    };
    // The content's default table as the page words it; two keys for one action are joined with "
    // / ". Later tests start from these values.
    const Row rows[] = {
        {"WALK_LEFT", "LEFT / A", "D-PAD LEFT"}, {"WALK_RIGHT", "RIGHT / D", "D-PAD RIGHT"},
        {"WALK_UP", "UP / W", "D-PAD UP"},       {"WALK_DOWN", "DOWN / S", "D-PAD DOWN"},
        {"PUNCH", "Z", "X"},                     {"KICK", "X", "Y"},
        {"JUMP", "SPACE", "A"},                  {"DEFEND", "C", "B"},
        {"SWORD", "V", "RIGHT SHOULDER"},        {"PAUSE", "ESCAPE", "START"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(row(r.action, "Key"), r.keys) << r.action;
        EXPECT_EQ(row(r.action, "Pad"), r.pad) << r.action;
    }
    click("controls_back_btn");
    EXPECT_FALSE(shown("MenuCanvas/ControlsPanel/Page"));
    EXPECT_TRUE(shown("MenuCanvas/Settings"));
}

TEST_F(ControlsTest, AKeyHeldByAnotherActionSwapsAndBothAreStored) {
    openControlsPage();
    click("row_PUNCH");
    step();
    EXPECT_EQ(row("PUNCH", "Key"), "...");
    // X belongs to KICK and PUNCH had Z, so the two trade places and neither action is left
    // without a key.
    press("x");
    EXPECT_EQ(row("PUNCH", "Key"), "X");
    EXPECT_EQ(row("KICK", "Key"), "Z");
    EXPECT_EQ(text("MenuCanvas/ControlsPanel/Page/Status"), "PUNCH IS NOW X; SWAPPED: KICK IS NOW Z");
    EXPECT_EQ(prefs().getString(game::keys::bindingKey("PUNCH")), "x");
    EXPECT_EQ(prefs().getString(game::keys::bindingKey("KICK")), "z");
    EXPECT_EQ(storedBindings().size(), 2u) << "only what changed is stored";

    // A controller button rebinds the controller's column and leaves the keys alone.
    click("row_JUMP");
    // The name is quoted because it holds a space. START was PAUSE's and A was JUMP's, so they
    // swap; the press alone is enough, no release is needed.
    feedFrame("key \"pad start\" down");
    EXPECT_EQ(row("JUMP", "Pad"), "START");
    EXPECT_EQ(row("JUMP", "Key"), "SPACE");
    EXPECT_EQ(row("PAUSE", "Pad"), "A");
    EXPECT_EQ(prefs().getString(game::keys::bindingButton("PAUSE")), "pad a");

    // The stored bindings are what the next run plays.
    engine::InputBindings next = defaults();
    game::applyStoredBindings(prefs(), next);
    EXPECT_EQ(next.keysOf(action("PUNCH").target, KeyDevice::Keyboard), std::vector<KeyCode>{KeyCode::X});
    EXPECT_EQ(next.keysOf(action("PAUSE").target, KeyDevice::Controller), std::vector<KeyCode>{KeyCode::PadA});
}

TEST_F(ControlsTest, ClickingTheWaitingRowAgainStopsWaitingAndResetRestoresTheContentsTable) {
    openControlsPage();
    click("row_KICK");
    click("row_KICK");
    // The second click ended the wait, so this key must not be taken. J is free in the defaults,
    // so KICK would show J if the row were still waiting.
    press("j");
    EXPECT_EQ(row("KICK", "Key"), "X") << "no longer waiting";

    click("row_WALK_LEFT");
    press("j");
    EXPECT_EQ(row("WALK_LEFT", "Key"), "J");
    click("controls_reset_btn");
    EXPECT_EQ(row("WALK_LEFT", "Key"), "LEFT / A");
    EXPECT_TRUE(storedBindings().empty());
    // The reset has to reach the bindings in play as well as the rows and the store, so every
    // action is compared with the content's table on both devices.
    for (const game::ControlAction& a : game::controlActions())
        for (KeyDevice device : {KeyDevice::Keyboard, KeyDevice::Controller})
            EXPECT_EQ(world().input().bindings().keysOf(a.target, device), defaults().keysOf(a.target, device)) << a.name;
}

TEST_F(ControlsTest, AStoredBindingThatCannotBeReadKeepsTheDefaultWithOneLineAndStaysStored) {
    prefs().setString(game::keys::bindingKey("PUNCH"), "hyperspace");  // no key of that name
    prefs().setInt(game::keys::bindingButton("KICK"), 5);               // no text
    prefs().setString(game::keys::bindingKey("JUMP"), "pad a");        // a controller's, where a key belongs
    prefs().setString(game::keys::bindingKey("SWORD"), "b,n");         // readable: plays
    prefs().setString(game::keys::bindingKey("DEFEND"), "x");           // readable, and taken from kick
    engine::InputBindings played = defaults();
    game::applyStoredBindings(prefs(), played);

    EXPECT_EQ(played.keysOf(action("PUNCH").target, KeyDevice::Keyboard), std::vector<KeyCode>{KeyCode::Z});
    EXPECT_EQ(played.keysOf(action("DEFEND").target, KeyDevice::Keyboard), std::vector<KeyCode>{KeyCode::X});
    // Unlike a swap on the page, a stored key is taken with nothing given back, so KICK is left
    // with no key. Its controller entry is judged on its own and falls back to Y.
    EXPECT_TRUE(played.keysOf(action("KICK").target, KeyDevice::Keyboard).empty()) << "a key drives one action";
    EXPECT_EQ(played.keysOf(action("KICK").target, KeyDevice::Controller), std::vector<KeyCode>{KeyCode::PadY});
    EXPECT_EQ(played.keysOf(action("JUMP").target, KeyDevice::Keyboard), std::vector<KeyCode>{KeyCode::Space});
    // A comma separates several keys for one action, and their order is kept.
    EXPECT_EQ(played.keysOf(action("SWORD").target, KeyDevice::Keyboard), (std::vector<KeyCode>{KeyCode::B, KeyCode::N}));
    int lines = 0;
    // Each matching line adds 1. The three expected are PUNCH's unknown key, KICK's number and
    // JUMP's controller button; the readable SWORD and DEFEND add none.
    for (const auto& l : log_.lines()) lines += l.text.find("binding_") != std::string::npos;
    EXPECT_EQ(lines, 3);
    EXPECT_EQ(prefs().getString(game::keys::bindingKey("PUNCH")), "hyperspace");
    EXPECT_EQ(prefs().getInt(game::keys::bindingButton("KICK")), 5);
}

TEST_F(ControlsTest, AReboundKeyWalksThePlayerAndTheOldKeyNoLongerDoes) {
    // Replaces both default keys, RIGHT and D, and has to be stored before startFight() applies
    // the bindings.
    prefs().setString(game::keys::bindingKey("WALK_RIGHT"), "l");
    startFight();
    const float start = playerX();
    feedFrame("key right down");
    step(20);
    feedFrame("key right up");
    step(5);
    // The limits lie far apart: at most 0.01 counts as standing still, while 20 frames of walking
    // must cover more than 0.3.
    EXPECT_NEAR(playerX(), start, 0.01f) << "the old key walks no more";
    feedFrame("key l down");
    step(20);
    feedFrame("key l up");
    EXPECT_GT(std::abs(playerX() - start), 0.3f) << "the rebound key walks";
}

TEST_F(ControlsTest, EscapePausesAndResumesThroughThePanelsButtonsOnlyWhereATapWouldReachThem) {
    prefs().setInt(game::keys::player_medic, 0);  // so the medic button opens the store
    // Done by hand instead of through startFight(), which would click start_btn before escape can
    // be tried on the start panel. Ads are off because the pause's ad would keep the panel from
    // being closed.
    engine::AdNetworks::of(world()).switchOff();
    startBindings();
    load("1");
    step();
    press("escape");
    EXPECT_FALSE(shown("LevelCanvas/PausePanel")) << "before the fight the pause button is hidden";
    click("start_btn");
    step(5);
    press("escape");
    EXPECT_TRUE(shown("LevelCanvas/PausePanel"));
    EXPECT_EQ(world().time().timeScale(), 0.0f);
    feedFrame("joybutton 7 down");  // the controller's start, as the bindings make it
    feedFrame("joybutton 7 up");
    EXPECT_FALSE(shown("LevelCanvas/PausePanel"));
    EXPECT_EQ(world().time().timeScale(), 1.0f);

    // The store holds the game over the level: the pause button under it is out of a tap's reach, and
    // the fight keys are the store's too.
    click("medic_btn");
    // If the store had not opened and stopped time, the checks below would say nothing about it,
    // so the test ends here.
    ASSERT_EQ(world().time().timeScale(), 0.0f);
    actions.clear();
    press("escape");
    press("z");
    EXPECT_FALSE(shown("LevelCanvas/PausePanel"));
    EXPECT_TRUE(actions.empty());
}

TEST_F(ControlsTest, UnderThePausesInterstitialEscapeWaitsForTheAdToClose) {
    // The steps of startFight() but with ads left on, so that the ad appears over the pause panel
    // and the second escape cannot resume.
    startBindings();
    load("1");
    step();
    click("start_btn");
    step(5);
    press("escape");
    ASSERT_TRUE(shown("LevelCanvas/PausePanel"));
    press("escape");
    EXPECT_TRUE(shown("LevelCanvas/PausePanel")) << "the ad covers the resume button";
}

TEST_F(ControlsTest, FightKeysPressedWhileThePauseHoldsTheGameDoNothing) {
    startFight();
    press("escape");
    ASSERT_EQ(world().time().timeScale(), 0.0f);
    actions.clear();
    for (const char* key : {"z", "x", "space", "v"}) press(key);
    // Defend is a flag rather than an event, so it has to be checked while the key is down; the
    // list would not show it.
    feedFrame("key c down");
    EXPECT_FALSE(InputManager::isDefendKeyDown());
    feedFrame("key c up");
    EXPECT_TRUE(actions.empty());
    press("escape");
    // Frames after the resume give any press held over from the pause a chance to arrive late;
    // none may, and the player must still be idle.
    step(3);
    EXPECT_TRUE(actions.empty());
    EXPECT_EQ(player()->getComponent<game::UnitState>()->currentState(), game::UNITSTATE::IDLE);
    press("z");
    EXPECT_EQ(actions, std::vector<INPUTACTION>{INPUTACTION::PUNCH}) << "the keys fight again once the game goes on";
}

}  // namespace
