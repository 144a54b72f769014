/*
 * Copies one stored count, picked by type, into a text label. The preference store stays the
 * source: creation, start, activation and showAll each lead to show, which reads the value again,
 * so code that changes a count must store it before calling showAll.
 */
#include "game/meta/show_values.h"

#include <string>

#include "engine/data/Reflect.h"
#include "engine/world/World.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Widgets.h"
#include "game/meta/SavedKeys.h"

namespace game {

void show_values::reflect(engine::TypeBuilder<show_values>& t) {
    t.field("type", &show_values::type).field("text", &show_values::text).method("show", &show_values::show);
}

void show_values::onCreate() {
    const engine::PrefStore& prefs = world().prefs();
    coins_count = keys::readInt(prefs, keys::total_coins);
    medic = keys::readInt(prefs, keys::player_medic);
    power = keys::readInt(prefs, keys::instant_power_kill);
    show();
}

void show_values::show() {
    const engine::PrefStore& prefs = world().prefs();
    int value = 0;
    // Only the selected count is re-read here; the other two members keep what they held.
    switch (type) {
        case value_type::coins: value = coins_count = keys::readInt(prefs, keys::total_coins); break;
        case value_type::medic: value = medic = keys::readInt(prefs, keys::player_medic); break;
        case value_type::power: value = power = keys::readInt(prefs, keys::instant_power_kill); break;
        // A type outside the three leaves the label as it was rather than printing 0.
        default: return;
    }
    if (text) text->text = std::to_string(value);
}

void show_values::showAll(engine::World& world) {
    for (show_values* label : world.findComponents<show_values>(true)) label->show();
}

}  // namespace game
