#pragma once
// Turns the player's devices into two process-wide events: a movement direction every frame and a combat
// action when one is triggered, plus the defend hold flag. Touch controls are always on; the keyboard is
// switched off before the first frame (desktop keyboards reach the game through the input bindings,
// which make them the joypad).
#include "engine/input/KeyCode.h"
#include "engine/math/Vec.h"
#include "engine/message/Multicast.h"
#include "engine/object/Component.h"
#include "game/core/UnitTypes.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class UIManager;

class InputManager : public engine::Component {
public:
    using InputEventHandler = engine::Multicast<engine::Vec2>;
    using CombatInputEventHandler = engine::Multicast<INPUTACTION>;

    bool UseKeyboardInput = false;
    bool UseJoypadInput = false;
    bool UseTouchScreenInput = false;
    engine::KeyCode Left = engine::KeyCode::LeftArrow, Right = engine::KeyCode::RightArrow;
    engine::KeyCode Up = engine::KeyCode::UpArrow, Down = engine::KeyCode::DownArrow;
    engine::KeyCode PunchKey = engine::KeyCode::Z, KickKey = engine::KeyCode::X;
    engine::KeyCode DefendKey = engine::KeyCode::C, JumpKey = engine::KeyCode::Space;
    engine::KeyCode SwordKey = engine::KeyCode::V;
    engine::KeyCode JoypadPunch = joypadButton(2), JoypadKick = joypadButton(3);
    engine::KeyCode JoypadDefend = joypadButton(1), JoypadJump = joypadButton(0);
    engine::KeyCode JoypadSword = joypadButton(5);  // the right shoulder
    engine::Ref<UIManager> _UIManager;
    engine::Vec2 dir;
    bool TouchScreenActive = false;

    static InputEventHandler onInputEvent;
    static CombatInputEventHandler onCombatInputEvent;
    // Held while the devices or the on-screen defend button hold it: each writer sets its own half.
    static bool defendKeyDown;

    static void InputEvent(engine::Vec2 dir);
    static void CombatInputEvent(INPUTACTION action);
    static void OnDefendButtonPress(bool state);
    static bool isDefendKeyDown() { return defendKeyDown; }
    void EnableDisableTouchScrn(bool state);

    void onStart() override;
    void onFrame() override;
    static void reflect(engine::TypeBuilder<InputManager>& t);

    static constexpr engine::KeyCode joypadButton(int n) {
        return static_cast<engine::KeyCode>(static_cast<int>(engine::KeyCode::JoystickButton0) + n);
    }

private:
    bool joypadSteering_ = false;  // the joypad's axes were deflected last frame
};

}  // namespace game
