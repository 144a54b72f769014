/*
 * Tilts the camera with the mouse by keeping the pitch in rotationY and rebuilding the local
 * rotation from it each frame. dorecoil adds to the same angle, so a kick shows at the next
 * onFrame, after the clamp there.
 */
#include "game/level/camerarotate.h"

#include "engine/data/Reflect.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quat.h"
#include "engine/world/World.h"

namespace game {

namespace {
const engine::Name mouseY{"Mouse Y"};
// A button of the binding table's kind: a named axis bound to a key, held while it reads non-zero.
const engine::Name aim{"Aim"};
}  // namespace

void camerarotate::reflect(engine::TypeBuilder<camerarotate>& t) {
    t.field("sensitivityY", &camerarotate::sensitivityY)
        .field("minimumY", &camerarotate::minimumY)
        .field("maximumY", &camerarotate::maximumY)
        .field("rotationY", &camerarotate::rotationY)
        .field("aimSens", &camerarotate::aimSens)
        .field("normalSens", &camerarotate::normalSens)
        .field("speed", &camerarotate::speed)
        .field("smooth", &camerarotate::smooth)
        .method("dorecoil", &camerarotate::dorecoil);
}

void camerarotate::onFrame() {
    const engine::Input& input = world().input();
    const float dt = world().time().deltaTime();
    sensitivityY = input.getAxis(aim) != 0 ? aimSens : normalSens;
    rotationY += input.getAxis(mouseY) * sensitivityY * smooth * (dt * speed);
    // The stored angle itself is clamped, so pushing past a limit builds up no excess to undo
    // first.
    rotationY = engine::mathf::clamp(rotationY, minimumY, maximumY);
    // Yaw is read back, so a turn made elsewhere is kept; roll is set to zero.
    const float yaw = transform().localRotation().eulerAngles().y;
    transform().setLocalRotation(engine::Quat::euler(-rotationY, yaw, 0));
}

// At 60 frames a second a recoil of 3 adds 1 degree: 3 * 20 / 60.
void camerarotate::dorecoil(float recoil) { rotationY += world().time().deltaTime() * recoil * 20; }

}  // namespace game
