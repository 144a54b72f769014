/*
 * Polls the enabled devices while the game runs and passes the result on through static events, so
 * listeners need no pointer to the component. The current direction rests in dir, which the
 * keyboard, the joypad and the on-screen joystick all write; the frame step sends it out. Combat
 * actions come from two tables that pair a control with an action. Defending is a held state, not
 * an event, and is merged from two writers.
 */
#include "game/input/InputManager.h"

#include "engine/core/Resets.h"
#include "engine/data/Reflect.h"
#include "engine/input/KeyCodec.h"
#include "engine/world/World.h"
#include "game/meta/UIManager.h"

namespace game {

InputManager::InputEventHandler InputManager::onInputEvent;
InputManager::CombatInputEventHandler InputManager::onCombatInputEvent;
bool InputManager::defendKeyDown = false;

namespace {
// The two writers of the defend flag.
bool devicesDefend = false;
bool buttonDefends = false;

// Sets one writer's half and rebuilds the flag from both, so one letting go does not end the
// other's hold: with the button held and the devices released the flag stays true.
void holdDefend(bool& writer, bool held) {
    writer = held;
    InputManager::defendKeyDown = devicesDefend || buttonDefends;
}

// These statics outlive the component. Both halves are cleared along with the flag, or the next
// holdDefend call could bring an old hold back.
[[maybe_unused]] const bool registered = engine::resets::add("InputManager", [] {
    InputManager::onInputEvent.clear();
    InputManager::onCombatInputEvent.clear();
    InputManager::defendKeyDown = false;
    devicesDefend = false;
    buttonDefends = false;
});
const engine::Name joypadLeftRight("Joypad Left-Right");
const engine::Name joypadUpDown("Joypad Up-Down");

// A device control that raises a combat action: when pressed this frame, or every frame while held.
struct DeviceAction {
    engine::KeyCode InputManager::*control;
    INPUTACTION action;
    bool whileHeld;
};
const DeviceAction keyboardActions[] = {
    {&InputManager::PunchKey, INPUTACTION::PUNCH, false},
    {&InputManager::KickKey, INPUTACTION::KICK, false},
    {&InputManager::JumpKey, INPUTACTION::JUMP, false},
    {&InputManager::SwordKey, INPUTACTION::SWORDATTACK, false},
};
// Jump repeats for as long as the joypad button is held; the other joypad actions fire once per
// press.
const DeviceAction joypadActions[] = {
    {&InputManager::JoypadPunch, INPUTACTION::PUNCH, false},
    {&InputManager::JoypadKick, INPUTACTION::KICK, false},
    {&InputManager::JoypadJump, INPUTACTION::JUMP, true},
    {&InputManager::JoypadSword, INPUTACTION::SWORDATTACK, false},
};

template <std::size_t N>
void raiseActions(const InputManager& manager, const engine::Input& input, const DeviceAction (&actions)[N]) {
    for (const DeviceAction& a : actions) {
        const engine::KeyCode control = manager.*a.control;
        if (a.whileHeld ? input.getKey(control) : input.getKeyDown(control)) InputManager::CombatInputEvent(a.action);
    }
}
}  // namespace

void InputManager::reflect(engine::TypeBuilder<InputManager>& t) {
    t.field("UseKeyboardInput", &InputManager::UseKeyboardInput)
        .field("UseJoypadInput", &InputManager::UseJoypadInput)
        .field("UseTouchScreenInput", &InputManager::UseTouchScreenInput)
        .field("Left", &InputManager::Left)
        .field("Right", &InputManager::Right)
        .field("Up", &InputManager::Up)
        .field("Down", &InputManager::Down)
        .field("PunchKey", &InputManager::PunchKey)
        .field("KickKey", &InputManager::KickKey)
        .field("DefendKey", &InputManager::DefendKey)
        .field("JumpKey", &InputManager::JumpKey)
        .field("SwordKey", &InputManager::SwordKey)
        .field("JoypadPunch", &InputManager::JoypadPunch)
        .field("JoypadKick", &InputManager::JoypadKick)
        .field("JoypadDefend", &InputManager::JoypadDefend)
        .field("JoypadJump", &InputManager::JoypadJump)
        .field("JoypadSword", &InputManager::JoypadSword)
        .method("EnableDisableTouchScrn", &InputManager::EnableDisableTouchScrn);
}

void InputManager::InputEvent(engine::Vec2 d) {
    if (!onInputEvent.empty()) onInputEvent.raise(d);
}

void InputManager::CombatInputEvent(INPUTACTION action) {
    if (!onCombatInputEvent.empty()) onCombatInputEvent.raise(action);
}

void InputManager::OnDefendButtonPress(bool state) { holdDefend(buttonDefends, state); }

// Overrides whatever the content set for touch and keyboard; UseJoypadInput keeps its value.
void InputManager::onStart() {
    _UIManager = world().findComponent<UIManager>();
    UseTouchScreenInput = true;
    UseKeyboardInput = false;
}

void InputManager::onFrame() {
    // While a panel holds the game (pause, the store) the devices' fight keys stay with the panel: a
    // press there would otherwise reach the player and act the moment the game goes on.
    if (world().time().timeScale() == 0) {
        // Only the devices' half is dropped; the on-screen button keeps its own.
        holdDefend(devicesDefend, false);
        EnableDisableTouchScrn(UseTouchScreenInput);
        return;
    }
    const engine::Input& input = world().input();
    if (UseKeyboardInput) {
        // Right wins over Left and Down over Up when both are held: all four together give (1,
        // -1).
        const float x = input.getKey(Right) ? 1.0f : input.getKey(Left) ? -1.0f : 0.0f;
        const float y = input.getKey(Down) ? -1.0f : input.getKey(Up) ? 1.0f : 0.0f;
        dir = {x, y};
        InputEvent(dir);
        raiseActions(*this, input, keyboardActions);
    }
    if (UseJoypadInput) {
        // The stick takes the direction while deflected and zeroes it on release; otherwise the
        // on-screen joystick keeps it, so both steer in a scene that enables the joypad.
        const engine::Vec2 axes{input.getAxis(joypadLeftRight), input.getAxis(joypadUpDown)};
        // Any axis value other than zero counts as deflected. Axes of (0.6, 0) send (1, 0); on the
        // first frame back at (0, 0) joypadSteering_ is still true, so dir is zeroed once and then
        // left to the on-screen joystick.
        const bool deflected = axes != engine::Vec2{};
        if (deflected || joypadSteering_) dir = axes;
        joypadSteering_ = deflected;
        InputEvent(dir.normalized());
        raiseActions(*this, input, joypadActions);
    }
    holdDefend(devicesDefend,
               (UseKeyboardInput && input.getKey(DefendKey)) || (UseJoypadInput && input.getKey(JoypadDefend)));
    EnableDisableTouchScrn(UseTouchScreenInput);
}

// Sends the direction whatever the state, so the call that ends each frame step also delivers what
// the on-screen joystick wrote. The menu is touched only when the state and TouchScreenActive
// differ, so calling this every frame opens or closes it once.
void InputManager::EnableDisableTouchScrn(bool state) {
    InputEvent(dir.normalized());
    if (!_UIManager) _UIManager = world().findComponent<UIManager>();
    // Without a UI manager TouchScreenActive stays as it was, so a later frame tries again.
    if (!_UIManager) return;
    if (!state && TouchScreenActive) {
        TouchScreenActive = false;
        _UIManager->CloseMenu("TouchScreenControls");
    } else if (state && !TouchScreenActive) {
        _UIManager->ShowMenu("TouchScreenControls", false);
        TouchScreenActive = true;
    }
}

}  // namespace game
