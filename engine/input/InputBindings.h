#pragma once
// What keys stand for beyond themselves: keys that drive a named axis and keys that stand in for another
// key (a keyboard key for a joypad button). The game's names live in content, so this is where
// rebinding happens; Input applies the table to whatever source feeds it, window or script alike.
#include <string>
#include <vector>

#include "engine/input/KeyCode.h"

namespace engine {

class Resources;
template <class T>
class TypeBuilder;

struct AxisBinding {
    // Which way the axis goes while keys of both directions are held.
    enum class BothHeld { Positive, Negative, Neither };

    std::string axis;
    std::vector<KeyCode> positive, negative;
    BothHeld bothHeld = BothHeld::Neither;

    static void reflect(TypeBuilder<AxisBinding>& t);
};

struct ButtonBinding {
    KeyCode key = KeyCode::None;
    KeyCode button = KeyCode::None;  // held, pressed and released with the key

    static void reflect(TypeBuilder<ButtonBinding>& t);
};

struct InputBindings {
    std::vector<AxisBinding> axes;
    std::vector<ButtonBinding> buttons;

    static constexpr const char* assetName = "InputBindings";
    static void reflect(TypeBuilder<InputBindings>& t);
    // The content's "InputBindings" asset; nullptr, with a log line naming the file and the field, when
    // it is missing or malformed.
    static const InputBindings* load(Resources& resources);
};

}  // namespace engine
