/*
 * Derives this entity's pose from the target in the late update, once the frame updates have run,
 * so it follows where the target has got to in this frame. Apart from that, change_direction moves
 * cam_obj a fraction of the way to a mark; a full swing takes repeated calls.
 */
#include "game/level/CameraFollowRotate.h"

#include "engine/data/Reflect.h"
#include "engine/world/World.h"
#include "game/core/Names.h"

namespace game {

void CameraFollowRotate::reflect(engine::TypeBuilder<CameraFollowRotate>& t) {
    t.field("speed", &CameraFollowRotate::speed)
        .field("right_obj", &CameraFollowRotate::right_obj)
        .field("left_obj", &CameraFollowRotate::left_obj)
        .field("cam_obj", &CameraFollowRotate::cam_obj)
        .field("target", &CameraFollowRotate::target)
        .field("offsetPosition", &CameraFollowRotate::offsetPosition)
        .field("offsetPositionSpace", &CameraFollowRotate::offsetPositionSpace)
        .field("lookAt", &CameraFollowRotate::lookAt)
        .method("change_direction", &CameraFollowRotate::change_direction);
}

void CameraFollowRotate::onStart() {
    // The search result replaces any target set before; when no player is found, onLateFrame
    // returns early.
    target = world().findWithTag(tags::Player);
    change_direction(-1);
}

void CameraFollowRotate::onLateFrame() {
    if (!target) return;
    const engine::Transform& t = target->transform();
    // In Self space the offset goes through the target's transform and so turns with it; in World
    // space it is added as it is, and the follower keeps to the same side however the target
    // turns.
    transform().setPosition(offsetPositionSpace == Space::Self ? t.transformPoint(offsetPosition)
                                                                : t.position() + offsetPosition);
    // The position has to be written first, because lookAt aims from where the entity now stands.
    if (lookAt)
        transform().lookAt(t.position());
    else
        transform().setRotation(t.rotation());
}

void CameraFollowRotate::change_direction(int direction) {
    const engine::Ref<engine::Entity>* goal = direction == 1 ? &left_obj : direction == -1 ? &right_obj : nullptr;
    // The first test rejects a direction other than 1 or -1, the second a mark that is not set.
    if (!goal || !*goal || !cam_obj) return;
    // A share of the gap left, not a distance: speed 0.1 and a frame of 0.02 s give 0.002, so each
    // call covers 0.2% of what remains.
    const float k = speed * world().time().deltaTime();
    engine::Transform& cam = cam_obj->transform();
    const engine::Transform& to = (*goal)->transform();
    cam.setPosition(engine::Vec3::lerp(cam.position(), to.position(), k));
    cam.setRotation(engine::Quat::lerp(cam.rotation(), to.rotation(), k));
}

}  // namespace game
