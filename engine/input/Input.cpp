/*
 * Collects a frame's raw key, axis and pointer reports and answers queries with the binding table
 * applied. beginFrame clears the frame's presses, releases, pointer events and clicks, so it has
 * to run before a source feeds that frame; held keys and axis values carry over.
 */
#include "engine/input/Input.h"

namespace engine {

void Input::setBindings(const InputBindings& bindings) {
    bindings_ = bindings;
    boundAxes_.clear();
    for (const AxisBinding& a : bindings.axes) boundAxes_[Name(a.axis)] = {a.positive, a.negative, a.bothHeld};
    boundButtons_ = bindings.buttons;
}

bool Input::bound(const Keys& keys, KeyCode key) const {
    if (keys[index(key)]) return true;
    for (const ButtonBinding& b : boundButtons_)
        if (b.button == key && keys[index(b.key)]) return true;
    return false;
}

float Input::getAxis(Name axis) const {
    // A stored 0 counts as no report, so a centred stick leaves the axis to its bound keys.
    if (auto it = axes_.find(axis); it != axes_.end() && it->second != 0) return it->second;
    const auto it = boundAxes_.find(axis);
    if (it == boundAxes_.end()) return 0.0f;
    auto anyHeld = [&](const std::vector<KeyCode>& keys) {
        for (KeyCode k : keys)
            if (held_[index(k)]) return true;
        return false;
    };
    const BoundAxis& b = it->second;
    const bool positive = anyHeld(b.positive), negative = anyHeld(b.negative);
    if (positive && negative)
        return b.bothHeld == AxisBinding::BothHeld::Positive   ? 1.0f
               : b.bothHeld == AxisBinding::BothHeld::Negative ? -1.0f
                                                               : 0.0f;
    return positive ? 1.0f : negative ? -1.0f : 0.0f;
}

void Input::beginFrame() {
    // What is held as the frame starts, the bindings applied: one pass over the bindings, not one per key.
    heldAtFrameStart_ = held_;
    // Tests held_, not the snapshot being filled, so bindings do not chain: with P bound to Q and
    // Q to R, holding P marks Q but not R.
    for (const ButtonBinding& b : boundButtons_)
        if (held_[index(b.key)]) heldAtFrameStart_[index(b.button)] = true;
    pressed_.reset();
    released_.reset();
    pointerEvents_.clear();
    clicks_.clear();
}

void Input::pressKey(KeyCode key) {
    // A repeated press of a held key is no new press. A press and release within one frame leave
    // both pressed_ and released_ set.
    if (!held_[index(key)]) pressed_[index(key)] = true;
    held_[index(key)] = true;
}

void Input::releaseKey(KeyCode key) {
    if (held_[index(key)]) released_[index(key)] = true;
    held_[index(key)] = false;
}

void Input::releaseAll() {
    // Going through releaseKey records each release, so getKeyUp reports it this frame.
    for (std::size_t i = 0; i < keyCount; ++i)
        if (held_[i]) releaseKey(static_cast<KeyCode>(i));
    for (auto& [axis, value] : axes_) value = 0;
}

}  // namespace engine
