/*
 * Deals the same fixed kill in two ways: the fire strikes every tagged enemy once when its burn
 * time runs out, and a fireball strikes the enemy whose shape it enters. The burn is one sequence
 * started with the component: wait, stop the emitters, strike, then book the removal.
 */
#include "game/level/PowerStrikeEffect.h"

#include <vector>

#include "engine/data/Reflect.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/world/World.h"
#include "game/core/HealthSystem.h"
#include "game/core/Names.h"

namespace game {

void PowerStrikeEffect::reflect(engine::TypeBuilder<PowerStrikeEffect>& t) {
    t.field("duration", &PowerStrikeEffect::duration, engine::atLeast(0.0)).field("stopTime", &PowerStrikeEffect::stopTime, engine::atLeast(0.0));
}

void PowerStrikeEffect::killEveryEnemy(engine::World& world) {
    // Taken first: a death may bring in the next enemy (a boss), which this strike does not reach.
    std::vector<engine::Ref<engine::Entity>> enemies;
    for (engine::Entity* e : world.findAllWithTag(tags::Enemy)) enemies.emplace_back(e);
    // Each handle is tested just before use, since one enemy's death may have removed another.
    for (const auto& enemy : enemies)
        if (enemy)
            if (auto* health = enemy->getComponent<HealthSystem>()) health->SubstractHealth(certainKill);
}

void PowerStrikeEffect::onStart() { startSequence(burn()); }

engine::Sequence PowerStrikeEffect::burn() {
    co_await engine::wait_seconds(duration);
    for (auto* emitter : entity().getComponentsInChildren<engine::ParticleEmitter>()) emitter->playing = false;
    killEveryEnemy(world());
    // With the defaults the entity goes 3 seconds after the strike, which is 5 after the start.
    world().destroyAfter(&entity(), stopTime + 2);
}

void PowerStrikeFireball::onTriggerEnter(engine::Collider& other) {
    engine::Entity& target = other.entity();
    if (!target.compareTag(tags::Enemy)) return;
    if (auto* rb = target.getComponent<engine::Rigidbody>()) {
        // Gravity goes off together with collisions, or the body would drop through the floor.
        rb->setDetectCollisions(false);
        rb->setUseGravity(false);
    }
    if (auto* health = target.getComponent<HealthSystem>()) health->SubstractHealth(PowerStrikeEffect::certainKill);
}

}  // namespace game
