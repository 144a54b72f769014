#pragma once
// Every preference key of the game by name, and the readers of the keys that their first reader creates
// when absent. The first-run defaults are written by preloadingscene::firstRunStep; the others are
// read and written directly by the components that own them.
#include <string>
#include <string_view>

namespace engine {
class PrefStore;
}

namespace game::keys {

// Counts and selections.
inline constexpr const char* total_coins = "total_coins";
inline constexpr const char* levels_unlocked = "levels_unlocked";
inline constexpr const char* character_sel = "character_sel_1";
inline constexpr const char* weapon_sel = "weapon_sel_1";
inline constexpr const char* instant_power_kill = "Intant_Power_Kill";
inline constexpr const char* player_medic = "Player_Medic";
inline constexpr const char* medic_pack_count = "medic_pack_count";
inline constexpr const char* air_strike_count = "air_strike_count";
inline constexpr const char* rocket_count = "rocket_count";
inline constexpr const char* armour_selected = "armour_selected";
inline constexpr const char* armour_equipped = "armour_equipped";
inline constexpr const char* current_weapon = "current_weapon";
// Audio settings (strings "yes" / "no", floats 0..1).
inline constexpr const char* music = "Music";
inline constexpr const char* sound = "Sound";
inline constexpr const char* music_value = "music_value";
inline constexpr const char* sound_value = "sound_value";
// Progress and prompts.
inline constexpr const char* fake_loading_time_factor = "fake_loading_time_factor";
inline constexpr const char* current_rank = "current_rank";
inline constexpr const char* percentage = "percentage";
inline constexpr const char* rank_value = "rank_value";
inline constexpr const char* next_btn_counter = "next_btn_counter";
inline constexpr const char* first_time = "first_time";
inline constexpr const char* info = "info";
inline constexpr const char* tut = "tut";
inline constexpr const char* rate_us_pressed = "rate_us_pressed";
inline constexpr const char* yes_no_rate_us = "yes_no_rate_us";
inline constexpr const char* share_us_propmt = "share_us_propmt";
inline constexpr const char* level_start_count = "level_start_count";
inline constexpr const char* which_country = "which_country";
inline constexpr const char* dev_rel = "dev_rel";
inline constexpr const char* user_consent = "UserConsent";
inline constexpr const char* consent = "consent";
inline constexpr const char* level_end_total_fps = "level_end_total_fps";
inline constexpr const char* sen_value = "sen_value";
// Tutorial prompts of the fight, created by the player's combat before its first frame.
inline constexpr const char* First_Punch = "First_Punch";
inline constexpr const char* second_enemy_Introduciton = "second_enemy_Introduciton";

// Composed keys: numbers in plain decimal.
std::string charactersUnlocked(int n);                   // "characters_unlocked_" + n
std::string weaponsUnlocked(int n);                      // "weapons_unlocked_" + n
std::string weaponClipSize(int n);                       // "weapon_" + n + "_clipsize"
std::string weaponStat(int n, std::string_view stat);   // "weapon_" + n + "_" + stat (damage, zoom, stability)
// The controls page's bindings of an action ("PUNCH"): comma-separated key names of the keyboard and of a
// controller, each key absent until the page changes it.
std::string bindingKey(std::string_view action);     // "binding_key_" + action
std::string bindingButton(std::string_view action);  // "binding_button_" + action

// Checked reads. A stored value of the wrong type, or outside the range its key allows (a negative coin
// count, a volume of 5), cannot be used: the reader logs it once and plays with the key's first-run value,
// and leaves what is stored alone. An absent key reads as 0, 0.0 or `whenAbsent`, as the game always read it.
int readInt(const engine::PrefStore& prefs, std::string_view key);
float readFloat(const engine::PrefStore& prefs, std::string_view key);
std::string readString(const engine::PrefStore& prefs, std::string_view key, std::string_view whenAbsent = "");

// Readers that create their key when absent, with the value the table gives; when the key cannot be
// created, the value it was meant to hold is still the one to play with.
int readOrCreate(engine::PrefStore& prefs, std::string_view key, int whenAbsent);
float readOrCreate(engine::PrefStore& prefs, std::string_view key, float whenAbsent);
// 1 for character / weapon 1, 0 for the others.
int characterUnlocked(engine::PrefStore& prefs, int n);
int weaponUnlocked(engine::PrefStore& prefs, int n);

}  // namespace game::keys
