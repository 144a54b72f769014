/*
 * Makes sure a coin balance exists, starting it at 0 when absent, and reads the saved armour
 * selection into the component.
 */
#include "game/meta/legacy_store_data.h"

#include "engine/prefs/PrefStore.h"
#include "engine/world/World.h"
#include "game/meta/SavedKeys.h"

namespace game {

void legacy_store_data::onCreate() {
    engine::PrefStore& prefs = world().prefs();
    keys::readOrCreate(prefs, keys::total_coins, 0);
    armour_selected = keys::readInt(prefs, keys::armour_selected);
}

}  // namespace game
