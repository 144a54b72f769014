#pragma once
// Showing exactly one of a set of panels, as the panel-switching house ads do.
#include <vector>

#include "engine/core/Handle.h"

namespace engine {
class Entity;
}

namespace game {

// Hides every panel, then shows panels[shown] (when there is one).
void showOnly(const std::vector<engine::Ref<engine::Entity>>& panels, std::size_t shown);

}  // namespace game
