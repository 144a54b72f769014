#pragma once
// Short impact shakes of the camera: each shake writes an offset from the curves onto this entity's rest
// position every frame and puts the entity back at rest when it ends. Shakes may overlap; each writes its
// own offset, and the first to end puts the entity back while the others go on from the next frame.
#include "engine/data/Curve.h"
#include "engine/math/Vec.h"
#include "engine/object/Component.h"
#include "engine/sequence/Sequence.h"

namespace engine {
template <class T>
class TypeBuilder;
class World;
}  // namespace engine

namespace game {

class CamShake : public engine::Component {
public:
    engine::Curve camShakeY, camShakeX, camShakeZ;  // offset per axis over shake time
    float multiplier = 1.0f;
    bool randomize = false;  // flip each axis at random per shake
    float time = 0.5f;       // t runs to `time` in steps of dt / `time`, so a shake lasts time² seconds

    void Shake(float intensity);
    // Starts a shake on the main camera's CamShake; nothing when there is no main camera or it has none.
    static void shakeMain(engine::World& world, float intensity);

    void onCreate() override;
    static void reflect(engine::TypeBuilder<CamShake>& t);

private:
    engine::Sequence DoShake(float scale);

    // Where the entity stands when no shake moves it. The rig places the camera through this entity's
    // local position, so the offset goes on top of it rather than replacing it.
    engine::Vec3 restPosition_{};
};

}  // namespace game
