#pragma once
// What keys stand for beyond themselves: keys that drive a named axis and keys that stand in for another
// key (a keyboard key or a controller's button for a joypad button). The game's names live in content,
// which gives the defaults; the table can be rebound at run time, and Input applies it to whatever source
// feeds it, window or script alike.
#include <optional>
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

// What a key drives: a joypad button, or one direction of a named axis (`axis` set, `positive` its way).
struct BindingTarget {
    KeyCode button = KeyCode::None;
    std::string axis;
    bool positive = true;

    static BindingTarget ofButton(KeyCode b) { return {b, {}, true}; }
    static BindingTarget ofAxis(std::string name, bool positive) { return {KeyCode::None, std::move(name), positive}; }
    bool operator==(const BindingTarget&) const = default;
};

struct InputBindings {
    std::vector<AxisBinding> axes;
    std::vector<ButtonBinding> buttons;

    // The keys of one device bound to a target, in table order.
    std::vector<KeyCode> keysOf(const BindingTarget& target, KeyDevice device) const;
    // The first target the key drives; nothing for a key bound to none.
    std::optional<BindingTarget> targetOf(KeyCode key) const;
    // The target's keys of `device` become `keys`, and no other target keeps any of them, so a key never
    // drives two things. An axis the table lacks is added.
    void assign(const BindingTarget& target, KeyDevice device, const std::vector<KeyCode>& keys);
    // Binds the key alone (among its device's keys) to the target. The target the key drove before, if
    // another, takes the target's first replaced key in its place: the two swap. Returns that other target.
    std::optional<BindingTarget> rebind(const BindingTarget& target, KeyCode key);

    static constexpr const char* assetName = "InputBindings";
    static void reflect(TypeBuilder<InputBindings>& t);
    // The content's "InputBindings" asset; nullptr, with a log line naming the file and the field, when
    // it is missing or malformed.
    static const InputBindings* load(Resources& resources);
};

}  // namespace engine
