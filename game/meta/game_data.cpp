#include "game/meta/game_data.h"

#include "engine/core/Resets.h"
#include "engine/data/Reflect.h"
#include "engine/prefs/PrefStore.h"

namespace game {

namespace {
[[maybe_unused]] const bool registered = engine::resets::add("game_data", [] { game_data::resetInstance(); });
}  // namespace

void game_data::reflect(engine::TypeBuilder<game_data>& t) { t.field("level_no", &game_data::level_no); }

int game_data::readOrCreate(const char* key) {
    engine::PrefStore& prefs = world().prefs();
    if (!prefs.hasKey(key)) prefs.setInt(key, 1);
    return prefs.getInt(key);
}

int game_data::ist_weapon_no() { return readOrCreate("weapon_sel_1"); }
void game_data::set_ist_weapon_no(int n) { world().prefs().setInt("weapon_sel_1", n); }
int game_data::ist_character_no() { return readOrCreate("character_sel_1"); }
void game_data::set_ist_character_no(int n) { world().prefs().setInt("character_sel_1", n); }
int game_data::levels_unlocked() { return readOrCreate("levels_unlocked"); }
void game_data::set_levels_unlocked(int n) { world().prefs().setInt("levels_unlocked", n); }

}  // namespace game
