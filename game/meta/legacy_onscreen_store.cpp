#include "game/meta/legacy_onscreen_store.h"

#include "engine/prefs/PrefStore.h"
#include "engine/world/World.h"
#include "game/meta/SavedKeys.h"

namespace game {

namespace {
struct AbsentKey {
    const char* key;
    int value;
};
// The first-run step writes the first three before any scene has a store; in practice the armour keys
// are the ones created here.
constexpr AbsentKey createdWhenAbsent[] = {{keys::total_coins, 0},
                                           {keys::air_strike_count, 1},
                                           {keys::medic_pack_count, 1},
                                           {keys::armour_selected, -1},
                                           {keys::armour_equipped, 0}};
}  // namespace

void legacy_onscreen_store::onCreate() {
    engine::PrefStore& prefs = world().prefs();
    for (const AbsentKey& k : createdWhenAbsent) keys::readOrCreate(prefs, k.key, k.value);
    armour_selected = keys::readInt(prefs, keys::armour_selected);
}

}  // namespace game
