#include "game/meta/SavedKeys.h"

#include "engine/prefs/PrefStore.h"

namespace game::keys {

std::string charactersUnlocked(int n) { return "characters_unlocked_" + std::to_string(n); }
std::string weaponsUnlocked(int n) { return "weapons_unlocked_" + std::to_string(n); }
std::string weaponClipSize(int n) { return "weapon_" + std::to_string(n) + "_clipsize"; }
std::string weaponStat(int n, std::string_view stat) { return "weapon_" + std::to_string(n) + "_" + std::string(stat); }

// When the key cannot be created the value it was meant to hold is still the one to play with.
int readOrCreate(engine::PrefStore& prefs, std::string_view key, int whenAbsent) {
    if (!prefs.hasKey(key)) prefs.setInt(key, whenAbsent);
    return prefs.getInt(key, whenAbsent);
}

float readOrCreate(engine::PrefStore& prefs, std::string_view key, float whenAbsent) {
    if (!prefs.hasKey(key)) prefs.setFloat(key, whenAbsent);
    return prefs.getFloat(key, whenAbsent);
}

int characterUnlocked(engine::PrefStore& prefs, int n) { return readOrCreate(prefs, charactersUnlocked(n), n == 1 ? 1 : 0); }
int weaponUnlocked(engine::PrefStore& prefs, int n) { return readOrCreate(prefs, weaponsUnlocked(n), n == 1 ? 1 : 0); }

}  // namespace game::keys
