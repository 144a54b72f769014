/*
 * Passes the selections and the unlock count straight through to the preference store: a getter
 * creates an absent key with 1, and a setter writes its number without a range check. level_no is
 * the exception, a plain field that is not stored.
 */
#include "game/meta/game_data.h"

#include "engine/core/Resets.h"
#include "engine/data/Reflect.h"
#include "engine/prefs/PrefStore.h"
#include "game/meta/SavedKeys.h"

namespace game {

namespace {
// The initializer runs for its side effect of registering the reset; nothing reads the bool
// itself.
[[maybe_unused]] const bool registered = engine::resets::add("game_data", [] { game_data::resetInstance(); });
}  // namespace

void game_data::reflect(engine::TypeBuilder<game_data>& t) { t.field("level_no", &game_data::level_no); }

int game_data::ist_weapon_no() { return keys::readOrCreate(world().prefs(), keys::weapon_sel, 1); }
void game_data::set_ist_weapon_no(int n) { world().prefs().setInt(keys::weapon_sel, n); }
int game_data::ist_character_no() { return keys::readOrCreate(world().prefs(), keys::character_sel, 1); }
void game_data::set_ist_character_no(int n) { world().prefs().setInt(keys::character_sel, n); }
int game_data::levels_unlocked() { return keys::readOrCreate(world().prefs(), keys::levels_unlocked, 1); }
void game_data::set_levels_unlocked(int n) { world().prefs().setInt(keys::levels_unlocked, n); }

}  // namespace game
