/*
 * Ties named game actions to input bindings and keeps the player's changes in the preference
 * store, with one entry for each action and device. Loading, saving and forgetting all walk the
 * table in controlActions, so an action added there takes part in all three. Saving and loading
 * share one text format, so its writer and parser must change together.
 */
#include "game/input/ControlBindings.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"
#include "game/input/InputManager.h"
#include "game/meta/SavedKeys.h"

namespace game {

namespace {

using engine::BindingTarget;
using engine::KeyCode;
using engine::KeyDevice;

const char* const leftRight = "Joypad Left-Right";
const char* const upDown = "Joypad Up-Down";

constexpr KeyDevice devices[] = {KeyDevice::Keyboard, KeyDevice::Controller};

std::string storedKeyOf(const ControlAction& action, KeyDevice device) {
    return device == KeyDevice::Keyboard ? keys::bindingKey(action.name) : keys::bindingButton(action.name);
}

// Stored as the key names, comma-separated ("left,a"); empty for none.
std::string storedText(const std::vector<KeyCode>& bound) {
    std::string text;
    for (KeyCode k : bound) text += (text.empty() ? "" : ",") + std::string(engine::keyName(k));
    return text;
}

// Nothing when a name is no key of the device.
std::optional<std::vector<KeyCode>> parseStored(const std::string& text, KeyDevice device) {
    // For "left,a" the first name ends at 4 and the next starts at 5; no further comma is found,
    // so the end is clamped to the size, 6. Empty text skips the loop and gives an empty list,
    // which is a valid result and not the same as nothing.
    std::vector<KeyCode> bound;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find(',', at), text.size());
        const auto key = engine::keyFromName(std::string_view(text).substr(at, end - at));
        if (!key || engine::deviceOf(*key) != device) return std::nullopt;
        bound.push_back(*key);
        at = end + 1;
    }
    return bound;
}

}  // namespace

engine::KeyCode pauseJoypadButton() { return InputManager::joypadButton(7); }

// The table is built on the first call and never changed, so the returned span stays valid. On the
// axes, true stands for right and up, false for left and down.
std::span<const ControlAction> controlActions() {
    // The joypad buttons are those the level's input manager reads for each action.
    static const std::vector<ControlAction> actions = {
        {"WALK_LEFT", "WALK LEFT", BindingTarget::ofAxis(leftRight, false)},
        {"WALK_RIGHT", "WALK RIGHT", BindingTarget::ofAxis(leftRight, true)},
        {"WALK_UP", "WALK UP", BindingTarget::ofAxis(upDown, true)},
        {"WALK_DOWN", "WALK DOWN", BindingTarget::ofAxis(upDown, false)},
        {"PUNCH", "PUNCH", BindingTarget::ofButton(InputManager::joypadButton(2))},
        {"KICK", "KICK", BindingTarget::ofButton(InputManager::joypadButton(3))},
        {"JUMP", "JUMP", BindingTarget::ofButton(InputManager::joypadButton(0))},
        {"DEFEND", "DEFEND", BindingTarget::ofButton(InputManager::joypadButton(1))},
        {"SWORD", "SWORD", BindingTarget::ofButton(InputManager::joypadButton(5))},
        {"PAUSE", "PAUSE", BindingTarget::ofButton(pauseJoypadButton())},
    };
    return actions;
}

void applyStoredBindings(const engine::PrefStore& prefs, engine::InputBindings& bindings) {
    for (const ControlAction& action : controlActions())
        for (KeyDevice device : devices) {
            const std::string key = storedKeyOf(action, device);
            std::string text, stored;
            const engine::PrefStatus status = prefs.readString(key, text, &stored);
            // An action never stored keeps the binding it already has, without a warning.
            if (status == engine::PrefStatus::Absent) continue;
            const auto bound = status == engine::PrefStatus::Usable ? parseStored(text, device) : std::nullopt;
            if (!bound) {
                engine::log::warning("the stored '" + key + "' holds " + stored + ", which names no " +
                                     (device == KeyDevice::Keyboard ? "keys of the keyboard" : "buttons of a controller") +
                                     "; playing with the default binding of " + action.name + " (the stored value is kept)");
                continue;
            }
            // An empty list is assigned too, so an action saved without keys does not fall back to
            // its default.
            bindings.assign(action.target, device, *bound);
        }
}

void storeChangedBindings(engine::PrefStore& prefs, const engine::InputBindings& before, const engine::InputBindings& after) {
    // All changes go into one batch. Only entries that differ are written, so untouched actions go
    // on following the defaults, and a stored value that could not be read survives until its
    // action is changed.
    prefs.write([&](engine::PrefStore::Batch& batch) {
        for (const ControlAction& action : controlActions())
            for (KeyDevice device : devices) {
                const std::string now = storedText(after.keysOf(action.target, device));
                // The comparison is by text, so the same keys in another order count as a change.
                if (now != storedText(before.keysOf(action.target, device))) batch.setString(storedKeyOf(action, device), now);
            }
    });
}

// Only the store is cleared; bindings already in use stay as they are until the caller replaces
// them.
void forgetStoredBindings(engine::PrefStore& prefs) {
    prefs.write([&](engine::PrefStore::Batch& batch) {
        for (const ControlAction& action : controlActions())
            for (KeyDevice device : devices) batch.deleteKey(storedKeyOf(action, device));
    });
}

std::string shownKeys(const engine::InputBindings& bindings, const ControlAction& action, engine::KeyDevice device) {
    std::string shown;
    for (KeyCode k : bindings.keysOf(action.target, device)) {
        std::string name(engine::keyName(k));
        // A controller's column drops the "pad"; its four arrows are the d-pad's, not the stick's.
        if (name.starts_with("pad ")) name.erase(0, 4);
        // The range test relies on the four arrows being consecutive in KeyCode, from PadUp to
        // PadRight. A name of "pad up" loses its prefix, gains "d-pad " and is shown as "D-PAD
        // UP".
        if (k >= KeyCode::PadUp && k <= KeyCode::PadRight) name = "d-pad " + name;
        // The cast to unsigned char is needed because toupper is undefined for negative values.
        for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        shown += (shown.empty() ? "" : " / ") + name;
    }
    return shown.empty() ? "-" : shown;
}

}  // namespace game
