#pragma once
// The price of a weapon stat's next level, shared by the upgrade bar and the clip-size display: an entry of
// the display's `upgrade_prices` list, which is indexed by level.
#include <optional>
#include <vector>

namespace engine {
class Component;
}  // namespace engine

namespace game {

// The price of level `level` + 1, when one is on sale: none at `final` or above. A list too short for the
// levels a display offers is bad content; it is logged, naming the display and the field, and the level is
// not for sale.
std::optional<int> nextLevelPrice(const engine::Component& display, const std::vector<int>& upgrade_prices, int level,
                                  int final);

}  // namespace game
