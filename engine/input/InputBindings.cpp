/*
 * Looks up and edits the table of which keys drive which axis direction or button. keysOf and
 * targetOf read it from either side, assign rewrites one target's keys for one device, and rebind
 * uses all three to swap keys between two targets. Throughout, a target with an empty axis name
 * means a button.
 */
#include "engine/input/InputBindings.h"

#include <algorithm>

#include "engine/data/Reflect.h"
#include "engine/data/Resources.h"
#include "engine/input/KeyCodec.h"

namespace engine {

void AxisBinding::reflect(TypeBuilder<AxisBinding>& t) {
    t.field("axis", &AxisBinding::axis)
        .field("positive", &AxisBinding::positive)
        .field("negative", &AxisBinding::negative)
        .field("bothHeld", &AxisBinding::bothHeld);
}

void ButtonBinding::reflect(TypeBuilder<ButtonBinding>& t) {
    t.field("key", &ButtonBinding::key).field("button", &ButtonBinding::button);
}

void InputBindings::reflect(TypeBuilder<InputBindings>& t) {
    t.field("axes", &InputBindings::axes).field("buttons", &InputBindings::buttons);
}

namespace {
bool contains(const std::vector<KeyCode>& keys, KeyCode key) { return std::find(keys.begin(), keys.end(), key) != keys.end(); }

// The key list of one direction of an axis; nullptr when the table has no such axis.
template <class Axes>
auto axisKeys(Axes& axes, const BindingTarget& target) -> decltype(&axes.front().positive) {
    // The pointer is const when the table is, so keysOf can read and assign can edit through the
    // same lookup. It points into the table, so adding an axis can invalidate it.
    for (auto& a : axes)
        if (a.axis == target.axis) return target.positive ? &a.positive : &a.negative;
    return nullptr;
}
}  // namespace

std::vector<KeyCode> InputBindings::keysOf(const BindingTarget& target, KeyDevice device) const {
    std::vector<KeyCode> found;
    auto take = [&](KeyCode k) {
        // Table order is kept because rebind hands the front key to the other target.
        if (deviceOf(k) == device && !contains(found, k)) found.push_back(k);
    };
    if (target.axis.empty()) {
        for (const ButtonBinding& b : buttons)
            if (b.button == target.button) take(b.key);
    } else if (auto* keys = axisKeys(axes, target)) {
        for (KeyCode k : *keys) take(k);
    }
    return found;
}

std::optional<BindingTarget> InputBindings::targetOf(KeyCode key) const {
    // Axes are searched before buttons, so a key listed in both reports the axis.
    for (const AxisBinding& a : axes) {
        if (contains(a.positive, key)) return BindingTarget::ofAxis(a.axis, true);
        if (contains(a.negative, key)) return BindingTarget::ofAxis(a.axis, false);
    }
    for (const ButtonBinding& b : buttons)
        if (b.key == key) return BindingTarget::ofButton(b.button);
    return std::nullopt;
}

void InputBindings::assign(const BindingTarget& target, KeyDevice device, const std::vector<KeyCode>& keys) {
    // Every key of the device leaves the target, and every key given leaves wherever else it was.
    auto dropped = [&](KeyCode k, bool ofTarget) { return ofTarget ? deviceOf(k) == device : contains(keys, k); };
    for (AxisBinding& a : axes) {
        for (bool positive : {true, false}) {
            const bool ofTarget = a.axis == target.axis && positive == target.positive;
            std::erase_if(positive ? a.positive : a.negative, [&](KeyCode k) { return dropped(k, ofTarget); });
        }
    }
    // An axis target made by ofAxis carries KeyCode::None as its button; the empty-axis test keeps
    // that from matching a button row with the same value.
    std::erase_if(buttons, [&](const ButtonBinding& b) {
        return dropped(b.key, target.axis.empty() && b.button == target.button);
    });
    if (target.axis.empty()) {
        for (KeyCode k : keys) buttons.push_back({k, target.button});
        return;
    }
    std::vector<KeyCode>* list = axisKeys(axes, target);
    if (!list) {
        // The axis is added even when keys is empty. Its list is looked up only after the push,
        // which may move the entries.
        axes.push_back({target.axis, {}, {}, AxisBinding::BothHeld::Neither});
        list = axisKeys(axes, target);
    }
    for (KeyCode k : keys)
        if (!contains(*list, k)) list->push_back(k);
}

std::optional<BindingTarget> InputBindings::rebind(const BindingTarget& target, KeyCode key) {
    const KeyDevice device = deviceOf(key);
    // Both targets' keys are read before assign runs, because assign strips them from the table.
    // Say that on one device the target has P and Q, the other target has R, and R is rebound: the
    // target ends with R alone, the other gets P, and Q drives nothing.
    const std::vector<KeyCode> replaced = keysOf(target, device);
    std::optional<BindingTarget> other = targetOf(key);
    // Rebinding a key to the target it already drives is no swap: the target just loses its other
    // keys of that device.
    if (other == target) other.reset();
    std::vector<KeyCode> othersKeys;
    if (other) {
        othersKeys = keysOf(*other, device);
        const auto at = std::find(othersKeys.begin(), othersKeys.end(), key);
        // With no key to hand over, or one the other target already has, the rebound key is simply
        // removed, which avoids a duplicate.
        if (replaced.empty() || contains(othersKeys, replaced.front()))
            othersKeys.erase(at);
        else
            *at = replaced.front();
    }
    assign(target, device, {key});
    if (other) assign(*other, device, othersKeys);
    return other;
}

const InputBindings* InputBindings::load(Resources& resources) {
    // Registered here, where they are read, so every program that loads bindings can read them.
    using B = AxisBinding::BothHeld;
    registerEnum<B>("AxisBinding.BothHeld", {{"positive", B::Positive}, {"negative", B::Negative}, {"neither", B::Neither}});
    registerRecord<AxisBinding>("AxisBinding");
    registerRecord<ButtonBinding>("ButtonBinding");
    registerRecord<InputBindings>("InputBindings");
    return resources.asset<InputBindings>(assetName);
}

}  // namespace engine
