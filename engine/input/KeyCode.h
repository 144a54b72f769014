#pragma once
// Keys and joypad buttons, with the names input scripts and content use for them.
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

enum class KeyCode : std::uint16_t {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Space, Return, Escape, Backspace, Tab,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Mouse0, Mouse1, Mouse2,
    JoystickButton0,
    JoystickButtonLast = JoystickButton0 + 19,
    // A game controller's own buttons, as the window's devices report them; the bindings make them joypad
    // buttons and axes, so a controller is rebound like a keyboard.
    PadA, PadB, PadX, PadY, PadBack, PadGuide, PadStart, PadLeftStick, PadRightStick,
    PadLeftShoulder, PadRightShoulder, PadUp, PadDown, PadLeft, PadRight,
    Count
};

inline constexpr int joystickButtonCount = 20;

// Which device a key belongs to: what the player can bind on each of them.
enum class KeyDevice { Keyboard, Controller, Other };
KeyDevice deviceOf(KeyCode key);

// "a".."z", "0".."9", "space", "return", "escape", "backspace", "tab", "up", "down", "left", "right",
// "left shift", ..., "f1".."f12", "mouse 0".."mouse 2", "joystick button 0".."joystick button 19",
// "pad a", "pad b", "pad x", "pad y", "pad back", "pad guide", "pad start", "pad left stick",
// "pad right stick", "pad left shoulder", "pad right shoulder", "pad up", "pad down", "pad left", "pad right".
std::optional<KeyCode> keyFromName(std::string_view name);
std::string_view keyName(KeyCode key);
// Nothing for a button number outside 0..19.
std::optional<KeyCode> joystickButton(int number);

}  // namespace engine
