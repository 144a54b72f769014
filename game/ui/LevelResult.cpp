#include "game/ui/LevelResult.h"

#include <cmath>
#include <cstdio>

namespace game::level_result {

namespace {
std::string minutesSeconds(long long totalSeconds) {
    if (totalSeconds < 0) totalSeconds = 0;
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld", totalSeconds / 60, totalSeconds % 60);
    return text;
}
}  // namespace

int paceBonus(float seconds, int kills) { return seconds / 10.0f <= static_cast<float>(kills) ? 60 : 30; }

int firstClearCoins(int level) { return 5 * level + 15; }

std::string panelTime(float seconds) { return minutesSeconds(static_cast<long long>(std::floor(seconds))); }

// Rounding the whole time first keeps the seconds below 60: 59.6 s reads 01:00, never 00:60.
std::string clockTime(float seconds) { return minutesSeconds(std::llround(seconds)); }

}  // namespace game::level_result
