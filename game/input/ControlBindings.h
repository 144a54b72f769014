#pragma once
// The player's controls as the controls page shows them: each action with the joypad button or axis
// direction it drives, and the keyboard keys and controller buttons bound to it. The bindings live in the
// input's table; the page's changes are kept in the preference store, one key per action and device,
// and laid over the content's table at start.
#include <span>
#include <string>

#include "engine/input/InputBindings.h"

namespace engine {
class PrefStore;
}

namespace game {

struct ControlAction {
    const char* name;   // in the preference keys: "binding_key_PUNCH"
    const char* label;  // on the page
    engine::BindingTarget target;
};

// The joypad button the level's pause key listens to (the content binds Escape and the controller's
// start to it).
engine::KeyCode pauseJoypadButton();

// Walk left, right, up and down, punch, kick, jump, defend, sword and pause, in the page's order.
std::span<const ControlAction> controlActions();

// The stored bindings over `bindings`. A stored value that cannot be read (a name that is no key of its
// device, a value that is no text) leaves that action's default, with one log line; the stored value stays.
void applyStoredBindings(const engine::PrefStore& prefs, engine::InputBindings& bindings);
// Stores every action whose keys differ between `before` and `after`, in one commit.
void storeChangedBindings(engine::PrefStore& prefs, const engine::InputBindings& before, const engine::InputBindings& after);
// Removes every stored binding, so the content's table holds again.
void forgetStoredBindings(engine::PrefStore& prefs);

// The keys of one device bound to an action, as the page shows them: "LEFT / A"; "-" for none.
std::string shownKeys(const engine::InputBindings& bindings, const ControlAction& action, engine::KeyDevice device);

}  // namespace game
