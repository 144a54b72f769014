/*
 * Builds the names of numbered saved values and reads preferences through a range check. The read
 * functions leave the store as it is, while readOrCreate first writes a default under a missing
 * key; both number paths then go through checkedInt or checkedFloat. A value that cannot be used
 * is replaced for the caller only, with one warning per key, and stays in the store.
 */
#include "game/meta/SavedKeys.h"

#include <climits>
#include <cmath>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/Resets.h"
#include "engine/prefs/PrefStore.h"

namespace game::keys {

// These spellings are the storage format: changing one leaves the values players already saved
// under a name that is no longer read.
std::string charactersUnlocked(int n) { return "characters_unlocked_" + std::to_string(n); }
std::string weaponsUnlocked(int n) { return "weapons_unlocked_" + std::to_string(n); }
std::string weaponClipSize(int n) { return "weapon_" + std::to_string(n) + "_clipsize"; }
std::string weaponStat(int n, std::string_view stat) { return "weapon_" + std::to_string(n) + "_" + std::string(stat); }
std::string bindingKey(std::string_view action) { return "binding_key_" + std::string(action); }
std::string bindingButton(std::string_view action) { return "binding_button_" + std::string(action); }

namespace {

// What a stored number of each key may be, and what plays when it cannot be used.
struct IntRule {
    // min and max are inclusive. firstRun replaces an unusable stored value; a missing key gets
    // the caller's default instead.
    const char* key;
    int firstRun, min, max;
};
struct FloatRule {
    const char* key;
    float firstRun, min, max;
};
// firstRun need not lie within its own range: user_consent accepts 1 or 2, so a stored 0 counts as
// unusable and the reader still gets 0, along with the warning.
constexpr IntRule intRules[] = {
    {total_coins, 10, 0, INT_MAX},          {levels_unlocked, 1, 1, INT_MAX},      {character_sel, 1, 1, INT_MAX},
    {weapon_sel, 1, 1, INT_MAX},            {instant_power_kill, 1, 0, INT_MAX},   {player_medic, 1, 0, INT_MAX},
    {medic_pack_count, 2, 0, INT_MAX},      {air_strike_count, 2, 0, INT_MAX},     {rocket_count, 15, 0, INT_MAX},
    {current_rank, 1, 1, INT_MAX},          {rank_value, 0, 0, INT_MAX},           {next_btn_counter, 0, 0, INT_MAX},
    {info, 0, 0, 1},                        {rate_us_pressed, 0, 0, 1},            {yes_no_rate_us, -1, -1, 1},
    {level_start_count, 1, 0, INT_MAX},     {dev_rel, 0, 0, 1},                    {user_consent, 0, 1, 2},
};
constexpr FloatRule floatRules[] = {
    {music_value, 1.0f, 0.0f, 1.0f},         {sound_value, 1.0f, 0.0f, 1.0f},
    {fake_loading_time_factor, 6.0f, 0.0f, 3600.0f}, {percentage, 0.25f, 0.0f, 1.0f},
    {sen_value, 0.5f, 0.0f, 1.0f},
};

// Returns nullptr for a key without a rule, such as the numbered unlock keys; their stored numbers
// are then taken as they are.
template <class Rule, std::size_t N>
const Rule* ruleOf(const Rule (&rules)[N], std::string_view key) {
    for (const Rule& r : rules)
        if (key == r.key) return &r;
    return nullptr;
}

// Each unusable key is told once a run: the log must not fill with one line per frame.
std::set<std::string, std::less<>>& toldOf() {
    // A local static is built at first use, so it is ready even if another static initialiser
    // reads a value early.
    static std::set<std::string, std::less<>> told;
    return told;
}
// Clearing the set at a reset lets the next run warn about the same keys again.
[[maybe_unused]] const bool registered = engine::resets::add("stored values", [] { toldOf().clear(); });

void tellUnusable(std::string_view key, const std::string& stored, const std::string& using_) {
    // emplace reports false for a key already in the set, which ends a repeated warning here.
    if (!toldOf().emplace(key).second) return;
    engine::log::warning("the stored '" + std::string(key) + "' holds " + stored + ", which the game cannot use; playing with " +
                         using_ + " (the stored value is kept)");
}

// Trims the six decimals of to_string for the log: 0.250000 becomes 0.25, and 6.000000 becomes
// "6." and then 6.
std::string text(float v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

}  // namespace

namespace {
// Absent and unusable differ: through readInt, a missing total_coins gives 0, but a stored -5
// breaks its minimum and gives the rule's 10. The caller's default is returned without a range
// check.
int checkedInt(const engine::PrefStore& prefs, std::string_view key, int whenAbsent) {
    const IntRule* rule = ruleOf(intRules, key);
    int value = 0;
    std::string stored;
    switch (prefs.readInt(key, value, &stored)) {
        case engine::PrefStatus::Absent: return whenAbsent;
        case engine::PrefStatus::Usable:
            if (!rule || (value >= rule->min && value <= rule->max)) return value;
            break;
        case engine::PrefStatus::Unusable: break;
    }
    const int fallback = rule ? rule->firstRun : whenAbsent;
    tellUnusable(key, stored, std::to_string(fallback));
    return fallback;
}

float checkedFloat(const engine::PrefStore& prefs, std::string_view key, float whenAbsent) {
    const FloatRule* rule = ruleOf(floatRules, key);
    float value = 0;
    std::string stored;
    switch (prefs.readFloat(key, value, &stored)) {
        case engine::PrefStatus::Absent: return whenAbsent;
        case engine::PrefStatus::Usable:
            // A NaN fails both comparisons, so under a rule it falls through to the fallback.
            if (!rule || (value >= rule->min && value <= rule->max)) return value;
            break;
        case engine::PrefStatus::Unusable: break;
    }
    const float fallback = rule ? rule->firstRun : whenAbsent;
    tellUnusable(key, stored, text(fallback));
    return fallback;
}
}  // namespace

int readInt(const engine::PrefStore& prefs, std::string_view key) { return checkedInt(prefs, key, 0); }

float readFloat(const engine::PrefStore& prefs, std::string_view key) { return checkedFloat(prefs, key, 0.0f); }

// Strings have no rule table, so any text the store can read is accepted, and one default serves
// both the absent and the unusable case.
std::string readString(const engine::PrefStore& prefs, std::string_view key, std::string_view whenAbsent) {
    std::string value;
    std::string stored;
    switch (prefs.readString(key, value, &stored)) {
        case engine::PrefStatus::Absent: return std::string(whenAbsent);
        case engine::PrefStatus::Usable: return value;
        case engine::PrefStatus::Unusable: break;
    }
    tellUnusable(key, stored, "\"" + std::string(whenAbsent) + "\"");
    return std::string(whenAbsent);
}

int readOrCreate(engine::PrefStore& prefs, std::string_view key, int whenAbsent) {
    // Only a missing key is written; an unusable value already there is kept. The default should
    // satisfy the key's rule, or the read that follows rejects it.
    if (!prefs.hasKey(key)) prefs.setInt(key, whenAbsent);
    return checkedInt(prefs, key, whenAbsent);
}

float readOrCreate(engine::PrefStore& prefs, std::string_view key, float whenAbsent) {
    if (!prefs.hasKey(key)) prefs.setFloat(key, whenAbsent);
    return checkedFloat(prefs, key, whenAbsent);
}

// Number 1 starts unlocked, the others locked. Asking is enough to create the key, which is why
// the store is not const here.
int characterUnlocked(engine::PrefStore& prefs, int n) { return readOrCreate(prefs, charactersUnlocked(n), n == 1 ? 1 : 0); }
int weaponUnlocked(engine::PrefStore& prefs, int n) { return readOrCreate(prefs, weaponsUnlocked(n), n == 1 ? 1 : 0); }

}  // namespace game::keys
