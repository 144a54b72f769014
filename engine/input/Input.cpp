#include "engine/input/Input.h"

namespace engine {

float Input::getAxis(Name axis) const {
    auto it = axes_.find(axis);
    return it == axes_.end() ? 0.0f : it->second;
}

void Input::beginFrame() {
    pressed_.reset();
    released_.reset();
    pointerEvents_.clear();
    clicks_.clear();
}

void Input::pressKey(KeyCode key) {
    if (!held_[index(key)]) pressed_[index(key)] = true;
    held_[index(key)] = true;
}

void Input::releaseKey(KeyCode key) {
    if (held_[index(key)]) released_[index(key)] = true;
    held_[index(key)] = false;
}

void Input::releaseAll() {
    for (std::size_t i = 0; i < keyCount; ++i)
        if (held_[i]) releaseKey(static_cast<KeyCode>(i));
    for (auto& [axis, value] : axes_) value = 0;
}

}  // namespace engine
