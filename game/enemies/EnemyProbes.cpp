// The three probes of a walking enemy: ground under it, a wall ahead, a ledge ahead.
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/enemies/EnemyActions.h"

namespace game {

using engine::Vec3;

bool EnemyActions::IsGrounded() {
    if (!capsule) return isGrounded = false;
    // The probe is half as wide as the body and reaches as deep below the feet: a wall the body is pressed
    // against is no ground, or a knockdown's launch would go on pushing the body up the wall and over it.
    const engine::Bounds bounds = capsule->bounds();
    const float radius = capsule->radius * 0.5f;
    const Vec3 bottom = bounds.center - Vec3{0, bounds.extents.y - 0.1f + (capsule->radius - radius), 0};
    isGrounded = engine::PhysicsWorld::of(world()).checkCapsule(bounds.center, bottom, radius, CollisionLayer);
    return isGrounded;
}

bool EnemyActions::WallSpotted() {
    if (!capsule) return wallspotted = false;
    const Vec3 centre = transform().position() + capsule->center + moveDirection.normalized() * lookaheadDistance;
    wallspotted = engine::PhysicsWorld::of(world()).checkSphere(centre, capsule->radius, CollisionLayer);
    return wallspotted;
}

bool EnemyActions::PitfallSpotted() {
    if (ignoreCliffs || !capsule) return cliffSpotted = false;
    // Only the walk's x counts: walking in depth never meets a ledge.
    const float ahead = (capsule->radius + lookaheadDistance) * moveDirection.normalized().x;
    const Vec3 origin = transform().position() + Vec3{0, 0.3f, 0} + Vec3::right() * ahead;
    cliffSpotted = !engine::PhysicsWorld::of(world()).raycast(origin, Vec3::down(), 1.0f, CollisionLayer);
    return cliffSpotted;
}

}  // namespace game
