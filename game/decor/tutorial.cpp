#include "game/decor/tutorial.h"

#include "engine/core/Resets.h"
#include "engine/data/Reflect.h"
#include "engine/prefs/PrefStore.h"
#include "engine/world/World.h"
#include "game/meta/SavedKeys.h"

namespace game {

bool tutorial::is_tut_running = false;

namespace {
[[maybe_unused]] const bool registered = engine::resets::add("tutorial", [] { tutorial::is_tut_running = false; });
}  // namespace

void tutorial::reflect(engine::TypeBuilder<tutorial>& t) {
    t.field("move_tut_panel", &tutorial::move_tut_panel)
        .field("shoot_tut_panel", &tutorial::shoot_tut_panel)
        .method("move_tut", &tutorial::move_tut)
        .method("shoot_tut", &tutorial::shoot_tut)
        .method("complete_tut", &tutorial::complete_tut);
}

void tutorial::onStart() {
    if (world().prefs().getInt(keys::tut, 0) != 0) return;
    if (move_tut_panel) move_tut_panel->setActive(true);
    world().prefs().setInt(keys::tut, 1);
    is_tut_running = true;
}

// The movement panel's own button moves on to the next panel; the step itself keeps nothing.
void tutorial::move_tut() {}

// A message cannot reach a panel that has never been active, so the step that leads to the attack panel
// shows it, as complete_tut hides it.
void tutorial::shoot_tut() {
    world().prefs().setInt(keys::tut, 4);
    if (shoot_tut_panel) shoot_tut_panel->setActive(true);
}

void tutorial::complete_tut() {
    world().prefs().setInt(keys::tut, 5);
    if (shoot_tut_panel) shoot_tut_panel->setActive(false);
    is_tut_running = false;
    entity().setActive(false);
}

}  // namespace game
