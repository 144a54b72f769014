/*
 * Casts a ray along the entity's forward axis each frame and, when what it hits is tagged as an
 * enemy, passes actionDown to the input manager.
 */
#include "game/level/combat_within_distance.h"

#include "engine/data/Reflect.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/Names.h"
#include "game/input/InputManager.h"

namespace game {

void combat_within_distance::reflect(engine::TypeBuilder<combat_within_distance>& t) {
    t.field("distance", &combat_within_distance::distance, engine::atLeast(0)).field("actionDown", &combat_within_distance::actionDown);
}

void combat_within_distance::onFrame() {
    const auto hit = engine::PhysicsWorld::of(world()).raycast(transform().position(), transform().forward(),
                                                               static_cast<float>(distance), engine::LayerMask::all());
    // The ray tests all layers, so the tag decides: a hit on anything else raises no input.
    if (hit && hit->collider->entity().compareTag(tags::Enemy)) InputManager::CombatInputEvent(actionDown);
}

}  // namespace game
