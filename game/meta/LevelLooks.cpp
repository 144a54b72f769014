/*
 * Looks up entities in index-aligned lists and switches them on or off, turning a bad index into a
 * log line and no action.
 */
#include "game/meta/LevelLooks.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/object/Component.h"
#include "engine/object/Entity.h"

namespace game::looks {

engine::Entity* at(const engine::Component& owner, std::string_view field, const std::vector<engine::Ref<engine::Entity>>& list,
                   int index) {
    // A negative index, one past the end and an empty reference all end in the same error, so
    // callers need only test for nullptr.
    if (index >= 0 && static_cast<std::size_t>(index) < list.size())
        if (engine::Entity* e = list[static_cast<std::size_t>(index)].get()) return e;
    engine::log::error(owner.describeOwner() + ": " + std::string(field) + "[" + std::to_string(index) + "] is no entity");
    return nullptr;
}

void show(const engine::Component& owner, std::string_view field, const std::vector<engine::Ref<engine::Entity>>& list,
          int index, bool shown) {
    if (engine::Entity* e = at(owner, field, list, index)) e->setActive(shown);
}

}  // namespace game::looks
