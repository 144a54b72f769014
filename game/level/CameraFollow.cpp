/*
 * Places the rig from its target's position in two stages: a jump to the wanted spot at start,
 * then a partial step towards it each frame, with x held to the area before the result is written.
 * Each step starts from the transform's current position, so the smoothing keeps no state of its
 * own. An empty target is filled by searching for the player's tag, and without one the rig is
 * left alone.
 */
#include "game/level/CameraFollow.h"

#include "engine/data/Reflect.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/world/World.h"
#include "game/core/Names.h"

namespace game {

using engine::mathf::lerp;

void CameraFollow::reflect(engine::TypeBuilder<CameraFollow>& t) {
    t.field("Animation_Camera", &CameraFollow::Animation_Camera)
        .field("target", &CameraFollow::target)
        .field("distanceToTarget", &CameraFollow::distanceToTarget)
        .field("heightOffset", &CameraFollow::heightOffset)
        .field("viewAngle", &CameraFollow::viewAngle)
        .field("AdditionalOffset", &CameraFollow::AdditionalOffset)
        .field("FollowZAxis", &CameraFollow::FollowZAxis)
        .field("FollowXAxis", &CameraFollow::FollowXAxis)
        .field("DampX", &CameraFollow::DampX)
        .field("DampY", &CameraFollow::DampY)
        .field("DampZ", &CameraFollow::DampZ)
        .field("MinLeft", &CameraFollow::MinLeft)
        .field("MaxRight", &CameraFollow::MaxRight)
        .field("UseWaveAreaCollider", &CameraFollow::UseWaveAreaCollider)
        .field("CurrentAreaCollider", &CameraFollow::CurrentAreaCollider)
        .field("AreaColliderViewOffset", &CameraFollow::AreaColliderViewOffset)
        .method("SetPlayerAsTarget", &CameraFollow::SetPlayerAsTarget)
        .method("Enable_Animation_Camera", &CameraFollow::Enable_Animation_Camera)
        .method("Disable_Animation_Camera", &CameraFollow::Disable_Animation_Camera);
}

void CameraFollow::SetPlayerAsTarget() {
    // A search that finds no player leaves the current target in place.
    if (engine::Entity* player = world().findWithTag(tags::Player)) target = player;
}

void CameraFollow::Enable_Animation_Camera() {
    // Switches only the Animation_Camera entity; onFrame does not look at it and goes on
    // following.
    if (Animation_Camera) Animation_Camera->setActive(true);
}

void CameraFollow::Disable_Animation_Camera() {
    if (Animation_Camera) Animation_Camera->setActive(false);
}

// With lo 2 and minLeft 10, an x of 1 becomes 2, 12 becomes 10 and 6 stays.
float CameraFollow::limitToArea(float x, float lo, float minLeft) {
    if (x < lo) return lo;
    if (x > minLeft) return minLeft;
    return x;
}

void CameraFollow::onStart() {
    if (!target) SetPlayerAsTarget();
    // Without a target now the camera stays where the scene put it: nothing looks for a player spawned
    // later.
    if (!target) return;
    const engine::Vec3 t = target->transform().position();
    // Written without smoothing, so the level does not open with the rig sweeping in from its
    // scene position.
    transform().setPosition({t.x, t.y - heightOffset, t.z + distanceToTarget});
}

void CameraFollow::onFrame() {
    if (!target) return;
    const float dt = world().time().deltaTime();
    const engine::Vec3 c = transform().position();
    const engine::Vec3 t = target->transform().position();

    // x takes two damped steps in a frame, so it closes in faster than y at the same damping. At
    // DampX 3 and a frame of 0.02 s each step covers 0.06 of the gap left, together 1 - 0.94 x
    // 0.94, or about 0.116.
    const float x1 = lerp(c.x, t.x, DampX * dt);
    float x = lerp(x1, t.x, DampX * dt);
    const float y = lerp(c.y, t.y - heightOffset, DampY * dt);
    // Without FollowZAxis, distanceToTarget is used as a fixed world z, whatever the target's own
    // z.
    const float z = FollowZAxis ? lerp(c.z, t.z + distanceToTarget, DampZ * dt) : distanceToTarget;

    // The area switches the limit off for good once its reference is gone.
    if (!CurrentAreaCollider)
        UseWaveAreaCollider = false;
    else if (UseWaveAreaCollider)
        x = limitToArea(x, CurrentAreaCollider->transform().position().x + AreaColliderViewOffset, MinLeft);

    // The area limit has been applied to x by now, so its bounds hold for the position before
    // AdditionalOffset is added.
    transform().setPosition(engine::Vec3{x, y, z} + AdditionalOffset);
}

}  // namespace game
