/*
 * Sways the entity around its starting position by summing a wide and a narrow noise walk on x and
 * on y, each advanced once per frame. onStart must come first: it records that position and
 * replaces the default walks, which have a speed of 0 and would stand still.
 */
#include "game/level/CameraShake.h"

#include "engine/core/Random.h"
#include "engine/data/Reflect.h"
#include "engine/math/Mathf.h"
#include "engine/world/World.h"

namespace game {

Noise::Noise(float speed_) : seed(engine::Random::value(), engine::Random::value()), speed(speed_) {}

float Noise::next(float dt) {
    // At speed 2 and a frame of 0.02 s both coordinates move by 0.04. The random starting points
    // keep the walks from tracing the same path.
    seed += engine::Vec2{1, 1} * (speed * dt);
    // Stretches noise from 0..1 to -1..1, so 0.75 becomes 0.5.
    return 2 * engine::mathf::perlinNoise(seed.x, seed.y) - 1;
}

void CameraShake::reflect(engine::TypeBuilder<CameraShake>& t) {
    t.field("bigRadius", &CameraShake::bigRadius)
        .field("bigSpeed", &CameraShake::bigSpeed)
        .field("smallRadius", &CameraShake::smallRadius)
        .field("smallSpeed", &CameraShake::smallSpeed);
}

void CameraShake::onStart() {
    myTransform = &transform();
    initPos = myTransform->position();
    noiseBigX = Noise(bigSpeed);
    noiseBigY = Noise(bigSpeed);
    noiseSmallX = Noise(smallSpeed);
    noiseSmallY = Noise(smallSpeed);
}

void CameraShake::onFrame() {
    const float dt = world().time().deltaTime();
    const float x = noiseBigX.next(dt) * bigRadius + noiseSmallX.next(dt) * smallRadius;
    const float y = noiseBigY.next(dt) * bigRadius + noiseSmallY.next(dt) * smallRadius;
    // Built on initPos and not on the current position, so offsets do not pile up; z stays as it
    // was.
    myTransform->setPosition(initPos + engine::Vec3{x, y, 0});
}

}  // namespace game
