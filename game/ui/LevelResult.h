#pragma once
// The arithmetic of a level's result: its coins and how its times read.
#include <string>

namespace game::level_result {

// The bonus of any level end: 60 when the level averaged at least one kill per 10 seconds, else 30.
int paceBonus(float seconds, int kills);
// What a first clear of level n earns instead of the bonus.
int firstClearCoins(int level);
// The unlocked-level count at which a first clear also gives instant power kills, and how many.
inline constexpr int powerKillUnlockCount = 9;
inline constexpr int powerKillsForUnlock = 3;

// The result panels' time: whole minutes and the whole seconds past them, both cut down ("01:59").
std::string panelTime(float seconds);
// The running clock: the time rounded to the nearest whole second, then split ("02:05").
std::string clockTime(float seconds);

}  // namespace game::level_result
