/*
 * Holds working copies of the two consumable counts: each use lowers the copy, writes it to the
 * preference store and pushes both counts to the in-game interface. Start-up loads the copies and
 * finds the interface; without one, pushes are skipped.
 */
#include "game/ui/store_item_controller.h"

#include "engine/data/Reflect.h"
#include "engine/prefs/PrefStore.h"
#include "engine/world/World.h"
#include "game/core/Names.h"
#include "game/meta/SavedKeys.h"
#include "game/ui/IngameGui.h"

namespace game {

void store_item_controller::reflect(engine::TypeBuilder<store_item_controller>& t) {
    t.method("calculate_variable_values", &store_item_controller::calculate_variable_values)
        .method("show_counts", &store_item_controller::show_counts)
        .method("consume_power_strike", &store_item_controller::consume_power_strike)
        .method("use_medic_kit", &store_item_controller::use_medic_kit);
}

void store_item_controller::onCreate() {
    engine::PrefStore& prefs = world().prefs();
    keys::readOrCreate(prefs, keys::instant_power_kill, 1);
    keys::readOrCreate(prefs, keys::player_medic, 1);
}

void store_item_controller::onStart() {
    const engine::PrefStore& prefs = world().prefs();
    power_count = keys::readInt(prefs, keys::instant_power_kill);
    medic_pack_count = keys::readInt(prefs, keys::player_medic);
    // Must precede show_counts, which needs gui_script for the first push.
    if (engine::Entity* gui = world().findWithTag(tags::Ingamegui)) gui_script = gui->getComponent<IngameGui>();
    show_counts();
    player = world().findWithTag(tags::Player);
}

// Needed after other code changes the stored counts, because a use writes back the copy: with 5
// stored but 2 still held here, the next use would store 1.
void store_item_controller::calculate_variable_values() {
    const engine::PrefStore& prefs = world().prefs();
    power_count = keys::readInt(prefs, keys::instant_power_kill);
    medic_pack_count = keys::readInt(prefs, keys::player_medic);
    show_counts();
}

void store_item_controller::show_counts() {
    if (gui_script) gui_script->show_counts(power_count, medic_pack_count);
}

// At zero nothing is written, so the count never drops below zero here, but the display is still
// refreshed.
void store_item_controller::consume_power_strike() {
    if (power_count > 0) {
        --power_count;
        world().prefs().setInt(keys::instant_power_kill, power_count);
    }
    show_counts();
}

// With no player or no packs left, nothing is spent or pushed.
void store_item_controller::use_medic_kit() {
    if (!player || medic_pack_count <= 0) return;
    --medic_pack_count;
    world().prefs().setInt(keys::player_medic, medic_pack_count);
    show_counts();
}

}  // namespace game
