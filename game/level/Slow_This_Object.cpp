/*
 * Adds gravity times the fixed step to the body's velocity, so the pull per second does not depend
 * on the physics rate; without a sibling body it does nothing.
 */
#include "game/level/Slow_This_Object.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/world/World.h"

namespace game {

void Slow_This_Object::onCreate() { body = getComponent<engine::Rigidbody>(); }

void Slow_This_Object::onPhysicsStep() {
    engine::Rigidbody* rb = body.get();
    if (!rb) return;
    const float step = world().time().fixedDeltaTime() * _timeScale;
    rb->setVelocity(rb->velocity() + engine::PhysicsWorld::of(world()).gravity() * step);
}

}  // namespace game
