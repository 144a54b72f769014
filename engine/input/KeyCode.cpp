/*
 * Translates key codes to text names and back through one table indexed by the enum's numeric
 * value, and sorts codes by device with range comparisons. Both directions share the same
 * read-only table, so a name that parses prints back unchanged. The loops and range tests depend
 * on the order of the enumerators in KeyCode; a key inserted inside a run shifts the names after
 * it and may change which device it counts for.
 */
#include "engine/input/KeyCode.h"

#include <array>
#include <iterator>
#include <string>

namespace engine {

namespace {
constexpr auto keyCount = static_cast<std::size_t>(KeyCode::Count);

const std::array<std::string, keyCount>& names() {
    // Built once, on the first call, and kept until the program ends, so the views keyName returns
    // stay valid.
    static const std::array<std::string, keyCount> table = [] {
        std::array<std::string, keyCount> n{};
        auto at = [&](KeyCode k) -> std::string& { return n[static_cast<std::size_t>(k)]; };
        at(KeyCode::None) = "none";
        for (int i = 0; i < 26; ++i) at(static_cast<KeyCode>(static_cast<int>(KeyCode::A) + i)) = std::string(1, static_cast<char>('a' + i));
        for (int i = 0; i < 10; ++i) at(static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + i)) = std::to_string(i);
        at(KeyCode::Space) = "space";
        at(KeyCode::Return) = "return";
        at(KeyCode::Escape) = "escape";
        at(KeyCode::Backspace) = "backspace";
        at(KeyCode::Tab) = "tab";
        at(KeyCode::UpArrow) = "up";
        at(KeyCode::DownArrow) = "down";
        at(KeyCode::LeftArrow) = "left";
        at(KeyCode::RightArrow) = "right";
        at(KeyCode::LeftShift) = "left shift";
        at(KeyCode::RightShift) = "right shift";
        at(KeyCode::LeftControl) = "left ctrl";
        at(KeyCode::RightControl) = "right ctrl";
        at(KeyCode::LeftAlt) = "left alt";
        at(KeyCode::RightAlt) = "right alt";
        // The offset counts from 0 but the names from 1: i = 0 fills F1 with "f1", i = 11 fills
        // F12 with "f12".
        for (int i = 0; i < 12; ++i) at(static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + i)) = "f" + std::to_string(i + 1);
        for (int i = 0; i < 3; ++i) at(static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + i)) = "mouse " + std::to_string(i);
        for (int i = 0; i < joystickButtonCount; ++i)
            at(static_cast<KeyCode>(static_cast<int>(KeyCode::JoystickButton0) + i)) = "joystick button " + std::to_string(i);
        // Must follow the enum order from PadA to PadRight, because the index is added to PadA:
        // "guide" at index 5 lands on PadGuide.
        const char* pad[] = {"a", "b", "x", "y", "back", "guide", "start", "left stick", "right stick",
                             "left shoulder", "right shoulder", "up", "down", "left", "right"};
        for (int i = 0; i < static_cast<int>(std::size(pad)); ++i)
            at(static_cast<KeyCode>(static_cast<int>(KeyCode::PadA) + i)) = std::string("pad ") + pad[i];
        return n;
    }();
    return table;
}
}  // namespace

std::optional<KeyCode> keyFromName(std::string_view name) {
    const auto& n = names();
    // Starts past None, so "none" is not accepted as a key name. A key given no name in the table
    // would hold an empty string and match an empty input.
    for (std::size_t i = 1; i < keyCount; ++i)
        if (n[i] == name) return static_cast<KeyCode>(i);
    return std::nullopt;
}

std::string_view keyName(KeyCode key) {
    const auto i = static_cast<std::size_t>(key);
    return i < keyCount ? std::string_view(names()[i]) : std::string_view("none");
}

KeyDevice deviceOf(KeyCode key) {
    // Letters, digits, arrows, modifiers and function keys all sit between A and F12; None, mouse
    // and joystick buttons fall through to Other.
    if (key >= KeyCode::A && key <= KeyCode::F12) return KeyDevice::Keyboard;
    if (key >= KeyCode::PadA && key <= KeyCode::PadRight) return KeyDevice::Controller;
    return KeyDevice::Other;
}

std::optional<KeyCode> joystickButton(int number) {
    if (number < 0 || number >= joystickButtonCount) return std::nullopt;
    return static_cast<KeyCode>(static_cast<int>(KeyCode::JoystickButton0) + number);
}

}  // namespace engine
