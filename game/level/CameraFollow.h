#pragma once
// The level camera rig's root: trails the player with per-axis smoothing and, while the fight area is
// set, holds the camera inside it. The camera itself (and its shake) sits on a child.
#include "engine/core/Handle.h"
#include "engine/math/Vec.h"
#include "engine/object/Component.h"

namespace engine {
class BoxCollider;
class Entity;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class CameraFollow : public engine::Component {
public:
    engine::Ref<engine::Entity> Animation_Camera;
    engine::Ref<engine::Entity> target;
    float distanceToTarget = 5;
    float heightOffset = 5;  // subtracted from the target's y: negative raises the camera
    float viewAngle = 10;
    engine::Vec3 AdditionalOffset;
    bool FollowZAxis = false;
    bool FollowXAxis = false;
    float DampX = 3;
    float DampY = 3;
    float DampZ = 3;
    float MinLeft = 0;  // the largest x the camera may take while the area limit is on
    float MaxRight = 0;
    bool UseWaveAreaCollider = false;
    engine::Ref<engine::BoxCollider> CurrentAreaCollider;
    float AreaColliderViewOffset = 0;

    void SetPlayerAsTarget();
    void Enable_Animation_Camera();
    void Disable_Animation_Camera();

    // The camera's x held by the area limit: below lo it is lo, above minLeft it is minLeft. The lower
    // bound is tested first, so lo wins where the two cross.
    static float limitToArea(float x, float lo, float minLeft);

    void onStart() override;
    void onFrame() override;
    static void reflect(engine::TypeBuilder<CameraFollow>& t);
};

}  // namespace game
