/*
 * Moves the camera's entity by a curve-driven offset for a short while. The resting place is
 * recorded at creation, and every step writes that place plus the current offset, so the steps of
 * a shake do not add up.
 */
#include "game/level/CamShake.h"

#include "engine/core/Random.h"
#include "engine/data/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/world/World.h"

namespace game {

void CamShake::reflect(engine::TypeBuilder<CamShake>& t) {
    t.field("camShakeY", &CamShake::camShakeY)
        .field("camShakeX", &CamShake::camShakeX)
        .field("camShakeZ", &CamShake::camShakeZ)
        .field("multiplier", &CamShake::multiplier)
        .field("randomize", &CamShake::randomize)
        .field("time", &CamShake::time, engine::atLeast(0.0))
        .method("Shake", &CamShake::Shake);
}

void CamShake::onCreate() { restPosition_ = transform().localPosition(); }

void CamShake::shakeMain(engine::World& world, float intensity) {
    engine::Camera* camera = engine::Camera::main(world);
    if (!camera) return;
    if (CamShake* shake = camera->getComponent<CamShake>()) shake->Shake(intensity);
}

void CamShake::Shake(float intensity) { startSequence(DoShake(intensity)); }

engine::Sequence CamShake::DoShake(float scale) {
    // Drawn even when randomize is off, so turning it on or off leaves every later random choice as it was.
    auto sign = [] { return engine::Random::range(0, 2) == 0 ? -1.0f : 1.0f; };
    // One sign per axis for the whole shake: an axis is mirrored from start to end and does not
    // flip between frames.
    const float rx = sign(), ry = sign(), rz = sign();
    const float s = scale * multiplier;
    // With time 0.5 and frames of 0.02 s, t grows by 0.04 and passes 0.5 after 13 frames, about a
    // quarter of a second. A time of 0 skips the loop, so the division by it is not reached.
    for (float t = 0; t < time;) {
        engine::Vec3 offset{camShakeX.evaluate(t) * s, camShakeY.evaluate(t) * s, camShakeZ.evaluate(t) * s};
        if (randomize) offset = {offset.x * rx, offset.y * ry, offset.z * rz};
        transform().setLocalPosition(restPosition_ + offset);
        t += world().time().deltaTime() / time;
        co_await engine::next_frame();
    }
    transform().setLocalPosition(restPosition_);
}

}  // namespace game
