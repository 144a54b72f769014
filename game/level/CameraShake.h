#pragma once
// A continuous sway: the entity drifts around where it stood before its first frame, on two slow wide
// noise paths and two quick narrow ones.
#include "engine/core/Handle.h"
#include "engine/math/Vec.h"
#include "engine/object/Component.h"

namespace engine {
class Transform;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

// A smooth random walk: each value follows on from the last, in [-1, 1].
class Noise {
public:
    engine::Vec2 seed;
    float speed = 0;

    Noise() = default;
    // Starts at a random place of the noise plane.
    explicit Noise(float speed);
    // Moves on by speed x dt along the diagonal.
    float next(float dt);
};

class CameraShake : public engine::Component {
public:
    engine::Transform* myTransform = nullptr;
    engine::Vec3 initPos;
    float bigRadius = 3.0f;
    float bigSpeed = 0.5f;
    float smallRadius = 0.5f;
    float smallSpeed = 2.0f;
    Noise noiseBigX, noiseBigY, noiseSmallX, noiseSmallY;  // drawn before the first frame

    void onStart() override;
    void onFrame() override;
    static void reflect(engine::TypeBuilder<CameraShake>& t);
};

}  // namespace game
