#pragma once
// The open and locked looks of the mission and level screens: entity lists indexed by mission or level.
#include <string_view>
#include <vector>

#include "engine/core/Handle.h"

namespace engine {
class Component;
class Entity;
}  // namespace engine

namespace game::looks {

// The entry at `index`, or nullptr with a log line naming the owner and the field when the list has no
// entity there (content that lists too few looks).
engine::Entity* at(const engine::Component& owner, std::string_view field, const std::vector<engine::Ref<engine::Entity>>& list,
                   int index);
// Shows or hides the entry at `index`, as `at` finds it.
void show(const engine::Component& owner, std::string_view field, const std::vector<engine::Ref<engine::Entity>>& list,
          int index, bool shown);

}  // namespace game::looks
