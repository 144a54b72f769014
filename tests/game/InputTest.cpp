// The input manager and the touch controls: what each device and control turns into.
#include <vector>

#include "GameWorld.h"
#include "engine/input/InputScript.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Widgets.h"
#include "game/input/Control_Switcher.h"
#include "game/input/HandPointer.h"
#include "game/input/InputManager.h"
#include "game/input/UIJoystick.h"
#include "game/player/PlayerCombat.h"

namespace {

using engine::PointerPhase;
using engine::Vec2;
using game::INPUTACTION;
using game::InputManager;

// A joystick area of 400 x 400 around (300, 300), radius 40, and three buttons.
constexpr const char* controls = R"({"entities": [
  {"name": "Input", "components": [{"type": "InputManager"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Stick", "components": [
      {"type": "RectLayout", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [300, 300], "sizeDelta": [400, 400]}},
      {"type": "Image"}, {"type": "UIJoystick", "fields": {"handle": "Canvas/Stick/Knob", "radius": 40}}],
     "children": [{"name": "Knob", "components": [{"type": "RectLayout", "fields": {"sizeDelta": [50, 50]}}]}]},
    {"name": "punch", "components": [
      {"type": "RectLayout", "fields": {"anchorMin": [1, 0], "anchorMax": [1, 0], "anchoredPosition": [-200, 200], "sizeDelta": [100, 100]}},
      {"type": "Image"}, {"type": "UIButton", "fields": {"actionDown": "PUNCH"}}]},
    {"name": "fire", "components": [
      {"type": "RectLayout", "fields": {"anchorMin": [1, 0], "anchorMax": [1, 0], "anchoredPosition": [-400, 200], "sizeDelta": [100, 100]}},
      {"type": "Image"}, {"type": "UIButton", "fields": {"actionDown": "SWORDATTACK", "actionUp": "KICK", "weapon_bool": true}}]},
    {"name": "defend", "components": [
      {"type": "RectLayout", "fields": {"anchorMin": [1, 0], "anchorMax": [1, 0], "anchoredPosition": [-600, 200], "sizeDelta": [100, 100]}},
      {"type": "Image"}, {"type": "UIButton", "fields": {"updateEveryFrame": true}}]}
  ]}
]})";

// Frames driven by one-frame scripts, with every movement and combat event recorded.
class ScriptedInputTest : public testing_support::GameTest {
protected:
    // The base fixture's SetUp is not called here. The lambdas write into the fixture's own
    // vectors, so the subscriptions are held as members beside them. A test reads what was raised
    // from those vectors and never from the manager directly.
    void SetUp() override {
        movesHeard = InputManager::onInputEvent.subscribe([this](Vec2 d) { moves.push_back(d); });
        actionsHeard = InputManager::onCombatInputEvent.subscribe([this](INPUTACTION a) { actions.push_back(a); });
    }
    engine::Subscription movesHeard, actionsHeard;
    InputManager& manager() { return *world().findComponent<InputManager>(); }
    // Runs one frame with these events, from a script of a single frame.
    void frame(const std::string& events) {
        // Each event becomes its own script line, prefixed with the world's current frame number
        // so that it falls due in the very next step. At frame 12, "key right down;key z down"
        // turns into "12 key right down" and "12 key z down". An empty string gives an empty
        // script, which means a frame where nothing changes.
        std::string error, text;
        for (std::size_t at = 0; at < events.size();) {
            const std::size_t end = events.find(';', at);
            text += std::to_string(world().time().frameCount()) + " " + events.substr(at, end - at) + "\n";
            // On the last event find returns npos, and substr above clamps the length to the end
            // of the string. Moving to events.size() then ends the loop, and a trailing ';' ends
            // it too without adding a line.
            at = end == std::string::npos ? events.size() : end + 1;
        }
        // A failed ASSERT leaves only this helper, not the calling test. It happens before the
        // vectors are cleared, so they would still hold the previous frame's events.
        auto script = engine::InputScript::parse(text, error);
        ASSERT_TRUE(script) << error;
        world().setInputSource(&*script);
        // Cleared right before the step, so afterwards the vectors hold the raises of this one
        // frame, in the order they came.
        moves.clear();
        actions.clear();
        step();
        // The world was given a pointer to a local script, so it must be taken back before this
        // function returns. Held keys, buttons and fingers outlast the script: tests press in one
        // call and rely on the hold in the next.
        world().setInputSource(nullptr);
    }
    // The fallback is a vector no test expects. A frame that raised no movement at all therefore
    // fails a comparison with {0, 0} instead of passing as a stop.
    Vec2 lastMove() const { return moves.empty() ? Vec2{-99, -99} : moves.back(); }

    std::vector<Vec2> moves;
    std::vector<INPUTACTION> actions;
};

class InputTest : public ScriptedInputTest {
protected:
    void SetUp() override {
        ScriptedInputTest::SetUp();
        loadScene("controls", controls);
        step();  // before the first frame, the manager settles its devices
    }
};

// With the keyboard on, these two keys would give a move to the right and a PUNCH. The move must
// still be raised as zero, since silence would yield the fallback of lastMove.
TEST_F(InputTest, TouchIsOnAndTheKeyboardOffBeforeTheFirstFrame) {
    EXPECT_TRUE(manager().UseTouchScreenInput);
    EXPECT_FALSE(manager().UseKeyboardInput);
    frame("key right down;key z down");
    EXPECT_EQ(lastMove(), (Vec2{0, 0}));
    EXPECT_TRUE(actions.empty());
}

// The three drags lie inside the radius of 40, exactly on it and far beyond it. The last reaches x
// = 600, past the area's right edge at 500, so a drag has to keep steering after the finger leaves
// the area.
TEST_F(InputTest, AnyDeflectionOfTheStickIsFullSpeedAndTheKnobStaysInItsRadius) {
    for (float dx : {1.0f, 40.0f, 300.0f}) {
        frame("pointer down 300 300;pointer move " + std::to_string(300 + dx) + " 300");
        EXPECT_NEAR(lastMove().length(), 1.0f, 1e-5) << dx;
        EXPECT_NEAR(lastMove().x, 1.0f, 1e-5) << dx;
        const auto* knob = world().find("Canvas/Stick/Knob")->getComponent<engine::RectLayout>();
        EXPECT_LE(knob->anchoredPosition.length(), 40.0f + 1e-3f) << dx;
        frame("pointer up 300 300");
        // The stop is checked one frame after the release, so an empty frame has to run first.
        frame("");
        EXPECT_EQ(lastMove(), (Vec2{0, 0})) << "a released stick stops the next frame";
    }
    EXPECT_EQ(world().find("Canvas/Stick")->getComponent<game::UIJoystick>()->Coordinates().length() <= 1.0f, true);
}

TEST_F(InputTest, WhileThePlayerIsRootedDraggingDoesNotSteer) {
    frame("pointer down 300 300");
    // This flag is static and outlives the scene, so it has to be false again before the test ends
    // or the stick would stay dead in later tests. The checks in between are EXPECTs, which let
    // the reset run even when they fail.
    game::PlayerCombat::stop_Moving = true;
    frame("pointer move 360 300");
    EXPECT_EQ(lastMove(), (Vec2{0, 0}));
    frame("");
    EXPECT_EQ(lastMove(), (Vec2{0, 0})) << "the stick has stopped";
    game::PlayerCombat::stop_Moving = false;
    // The finger was never lifted, so a move alone is enough to steer again. The offset (60, 10)
    // comes out scaled to length 1.
    frame("pointer move 360 310");
    EXPECT_NEAR(lastMove().length(), 1.0f, 1e-5);
    frame("");
    EXPECT_NEAR(lastMove().length(), 1.0f, 1e-5) << "the finger stayed on the stick: it walks on";
}

TEST_F(InputTest, ButtonsRaiseTheirActionsOnPressAndRelease) {
    // A click presses and releases within one frame, so both raises land in the same recording.
    // This button sets no actionUp, which is why its release gives NONE.
    frame("click punch");
    EXPECT_EQ(actions, (std::vector<INPUTACTION>{INPUTACTION::PUNCH, INPUTACTION::NONE})) << "NONE on release reaches no one";
    // A weapon button repeats while held and raises its release action once.
    frame("pointer down 1520 200");
    EXPECT_EQ(actions, (std::vector<INPUTACTION>{INPUTACTION::SWORDATTACK}));
    frame("");
    EXPECT_EQ(actions, (std::vector<INPUTACTION>{INPUTACTION::SWORDATTACK}));
    frame("pointer up 1520 200");
    EXPECT_EQ(actions, (std::vector<INPUTACTION>{INPUTACTION::KICK}));
    // The defend button holds the defend flag while pressed.
    frame("pointer down 1320 200");
    EXPECT_TRUE(InputManager::isDefendKeyDown());
    frame("pointer up 1320 200");
    EXPECT_FALSE(InputManager::isDefendKeyDown());
}

TEST_F(InputTest, TheKeyboardMovesRightOverLeftAndDownOverUp) {
    manager().UseKeyboardInput = true;
    // All four directions are held at once, so each axis has to pick a winner: right gives x = 1
    // and down gives y = -1.
    frame("key left down;key right down;key up down;key down down");
    // The first raise of the frame has length of about 1.41, while the last one, checked next, has
    // length 1. Reading front and back keeps the two apart.
    EXPECT_EQ(moves.front(), (Vec2{1, -1})) << "the keyboard's own raise is not normalised";
    EXPECT_NEAR(lastMove().length(), 1.0f, 1e-5);
    frame("key z press;key c down");
    EXPECT_EQ(actions, (std::vector<INPUTACTION>{INPUTACTION::PUNCH}));
    EXPECT_TRUE(InputManager::isDefendKeyDown());
}

TEST_F(InputTest, TheJoypadSteersAndHoldingJumpRaisesItEveryFrame) {
    manager().UseJoypadInput = true;
    // The tilt (0.2, 0.2) is only about 0.28 long, yet it must steer at full speed. Both buttons
    // stay down into the next frame, where jump repeats and punch does not.
    frame("axis \"Joypad Left-Right\" 0.2;axis \"Joypad Up-Down\" 0.2;joybutton 0 down;joybutton 2 down");
    EXPECT_NEAR(lastMove().length(), 1.0f, 1e-5);
    EXPECT_EQ(actions, (std::vector<INPUTACTION>{INPUTACTION::PUNCH, INPUTACTION::JUMP}));
    frame("");
    EXPECT_EQ(actions, (std::vector<INPUTACTION>{INPUTACTION::JUMP}));
    // Axis values persist between frames, so the pad has to be centred explicitly.
    frame("axis \"Joypad Left-Right\" 0;axis \"Joypad Up-Down\" 0");
    EXPECT_EQ(lastMove(), (Vec2{0, 0})) << "releasing the pad stops the unit";
    // With the pad at rest, the on-screen stick still steers.
    frame("pointer down 300 300;pointer move 250 300");
    EXPECT_NEAR(lastMove().x, -1.0f, 1e-5);
}

TEST_F(InputTest, KeyFieldsAreReadByKeyName) {
    loadScene("keys", R"({"entities": [{"name": "Input", "components": [{"type": "InputManager",
        "fields": {"Left": "a", "Right": "d", "PunchKey": "left ctrl", "JoypadDefend": "joystick button 5"}}]}]})");
    // Fetched after the load, so that it is the manager carrying these fields and not the one from
    // the controls scene.
    const InputManager& m = manager();
    EXPECT_EQ(m.Left, engine::KeyCode::A);
    EXPECT_EQ(m.Right, engine::KeyCode::D);
    EXPECT_EQ(m.PunchKey, engine::KeyCode::LeftControl);
    EXPECT_EQ(m.JoypadDefend, InputManager::joypadButton(5));
    // One value is a string that names no key, the other is not a string at all. The raw literals
    // carry their own quotes, so each can be spliced into the JSON as it stands.
    const std::pair<const char*, const char*> refused[] = {{R"("hyperspace")", "unknown key 'hyperspace'"},
                                                           {"7", "expected a string"}};
    for (auto [value, message] : refused) {
        resources().addScene("bad keys", std::string(R"({"entities": [{"name": "Input", "components": [)") +
                                             R"({"type": "InputManager", "fields": {"KickKey": )" + value + "}}]}]}");
        // Without this, the second pass could find "KickKey" in the message left by the first.
        log_.clear();
        EXPECT_FALSE(world().scenes().loadNow("bad keys")) << value;
        EXPECT_TRUE(log_.contains(message)) << lastLogLine();
        EXPECT_TRUE(log_.contains("KickKey")) << lastLogLine();
    }
}

// The on-screen defend button and the devices both write the defend flag; held on either is held,
// whichever of the two runs first in the frame.
class DefendTest : public ScriptedInputTest, public testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        ScriptedInputTest::SetUp();
        const std::string input = R"({"name": "Input", "components": [{"type": "InputManager"}]})";
        const std::string canvas = R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "defend", "components": [
              {"type": "RectLayout", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [200, 200], "sizeDelta": [100, 100]}},
              {"type": "Image"}, {"type": "UIButton", "fields": {"updateEveryFrame": true}}]}]})";
        // The parameter only swaps the two entities in the scene, which decides whether the
        // manager or the button runs first.
        const bool managerFirst = GetParam();
        loadScene("defend", R"({"entities": [)" + (managerFirst ? input + "," + canvas : canvas + "," + input) + "]}");
        step();
        // Set after the step in which the manager settles its devices, so that the choice made
        // there is already over.
        manager().UseJoypadInput = true;
    }
};

// The empty frames matter: a source that is idle must not clear the flag that the other one keeps
// up, even in a frame without any new press or release. The pad is let go while the finger is
// still down, so the hold passes from one source to the other without a gap.
TEST_P(DefendTest, HeldOnTheJoypadOrTheScreenIsHeld) {
    frame("joybutton 1 down");
    frame("");
    EXPECT_TRUE(InputManager::isDefendKeyDown()) << "the joypad holds it";
    frame("pointer down 200 200");
    frame("joybutton 1 up");
    EXPECT_TRUE(InputManager::isDefendKeyDown()) << "the screen still holds it";
    frame("");
    EXPECT_TRUE(InputManager::isDefendKeyDown());
    frame("pointer up 200 200");
    EXPECT_FALSE(InputManager::isDefendKeyDown()) << "neither holds it";
}

// Bool() supplies false and true, so the sequence runs once with the canvas first and once with
// the manager first.
INSTANTIATE_TEST_SUITE_P(InputManagerFirstOrLast, DefendTest, testing::Bool());

TEST_F(InputTest, TheSwapButtonTradesTheButtonSets) {
    loadScene("swap", R"({"entities": [{"name": "Switch", "components": [{"type": "Control_Switcher",
        "fields": {"CombatBtns": "Combat", "WeaponBtns": "Weapons"}}]}, {"name": "Combat"}, {"name": "Weapons", "active": false}]})");
    auto* s = world().find("Switch")->getComponent<game::Control_Switcher>();
    // The pointer is kept because the entity is about to be switched off, and its state is read
    // again after each swap.
    engine::Entity* combat = world().find("Combat");
    s->switch_Controles();
    EXPECT_EQ(game::Control_Switcher::current_Controles, 2);
    EXPECT_FALSE(combat->activeSelf());
    EXPECT_TRUE(world().find("Weapons")->activeSelf());
    s->switch_Controles();
    EXPECT_EQ(game::Control_Switcher::current_Controles, 1);
    EXPECT_TRUE(combat->activeSelf());
    // A value that is neither 1 nor 2 belongs to no button set, and a swap from there must leave
    // the combat buttons showing.
    game::Control_Switcher::current_Controles = 7;
    s->switch_Controles();
    EXPECT_TRUE(combat->activeSelf());
}

}  // namespace

namespace {

class HandPointerTest : public testing_support::GameTest {};

TEST_F(HandPointerTest, TheHandWaitsThenFadesByItsCurveAndRepeatsWhileActive) {
    loadScene("tutorial", R"({"entities": [{"name": "Hand", "components": [{"type": "Image"},
        {"type": "HandPointer", "fields": {"sprite": "Hand", "speed": 1, "delayBeforeStart": 0.5,
                                           "alphaCurve": [[0, 0], [1, 1]]}}]}]})");
    auto* hand = world().find("Hand")->getComponent<game::HandPointer>();
    auto* image = world().find("Hand")->getComponent<engine::Image>();
    EXPECT_FALSE(image->enabled()) << "hidden on creation";
    hand->ActivateHandPointer();
    // At 60 frames a second, 20 frames are about 0.33 s of the 0.5 s delay. After 40 frames, 0.67
    // s, the fade is about 0.17 s old, and at speed 1 on a straight curve its alpha is near 0.17.
    step(20);
    EXPECT_FALSE(image->enabled()) << "still waiting out the delay";
    step(20);
    EXPECT_TRUE(image->enabled());
    EXPECT_GT(image->color.a, 0.0f);
    EXPECT_LT(image->color.a, 0.5f);
    // Frame 100 is at about 1.67 s, past the end of the first fade at about 1.5 s.
    step(60);
    EXPECT_TRUE(image->enabled()) << "a new cycle started";
    hand->DeActivateHandPointer();
    // 70 frames are about 1.17 s, longer than a whole fade of 1 s, so whatever was left of the
    // running one has passed.
    step(70);
    EXPECT_FALSE(image->enabled()) << "the last cycle ran out";
}

}  // namespace

namespace {

TEST_F(HandPointerTest, TheFirstVisibleFrameIsAlreadyOnTheCurve) {
    loadScene("tutorial", R"({"entities": [{"name": "Hand", "components": [{"type": "Image"},
        {"type": "HandPointer", "fields": {"sprite": "Hand", "speed": 2, "delayBeforeStart": 0.1,
                                           "alphaCurve": [[0, 0], [1, 1]]}}]}]})");
    world().find("Hand")->getComponent<game::HandPointer>()->ActivateHandPointer();
    const auto* image = world().find("Hand")->getComponent<engine::Image>();
    // Stops on the first frame that shows the image, without assuming how rounding lands the 0.1 s
    // delay on a frame. The limit of 60 turns a hand that never appears into a failure instead of
    // an endless loop.
    int frames = 0;
    while (!image->enabled() && frames++ < 60) step();
    ASSERT_TRUE(image->enabled());
    // The curve is the straight line from (0, 0) to (1, 1), so alpha equals progress: about 0.033
    // on the first visible frame and 0.067 on the second.
    const float perFrame = 2.0f / 60.0f;  // speed x frame time
    EXPECT_NEAR(image->color.a, perFrame, 1e-4) << "the fade has moved by one frame when first shown";
    step();
    EXPECT_NEAR(image->color.a, 2 * perFrame, 1e-4);
}

}  // namespace
