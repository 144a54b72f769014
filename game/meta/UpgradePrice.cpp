/*
 * Looks up what the level after the current one costs, giving no price at the final level or when
 * the list is too short.
 */
#include "game/meta/UpgradePrice.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/object/Component.h"

namespace game {

std::optional<int> nextLevelPrice(const engine::Component& display, const std::vector<int>& upgrade_prices, int level,
                                  int final) {
    if (level >= final) return std::nullopt;
    const int next = level + 1;
    // With three entries and final 3, level 1 reads entry 2, while level 2 needs entry 3 and is
    // logged.
    if (next < 0 || next >= static_cast<int>(upgrade_prices.size())) {
        engine::log::error(display.describeOwner() + ": upgrade_prices has no price for level " + std::to_string(next) +
                           " (it holds " + std::to_string(upgrade_prices.size()) + " entries, indexed by level)");
        return std::nullopt;
    }
    return upgrade_prices[static_cast<std::size_t>(next)];
}

}  // namespace game
