#pragma once
// Moves the player unit: walking on the ground plane, jumping as a timed sequence, steering in the air,
// stopping at walls and at the edge of the camera's view, and turning towards the facing. Input sets a
// pending velocity; the next physics step in which the unit is in a movement state applies it.
#include <array>
#include <string>
#include <vector>

#include "engine/math/Geometry.h"
#include "engine/math/Vec.h"
#include "engine/object/Component.h"
#include "engine/object/Layers.h"
#include "engine/sequence/Sequence.h"
#include "game/core/UnitTypes.h"

namespace engine {
class CapsuleCollider;
class Rigidbody;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class UnitAnimator;
class UnitState;

class PlayerMovement : public engine::Component {
public:
    engine::Ref<UnitAnimator> animator;
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<UnitState> playerState;
    engine::Ref<engine::CapsuleCollider> capsule;
    float walkSpeed = 3;
    float ZSpeed = 1.5f;
    float JumpForce = 8;
    bool AllowDepthJumping = false;
    float AirAcceleration = 3;
    float AirMaxSpeed = 3;
    float rotationSpeed = 15;
    float jumpRotationSpeed = 30;
    float lookAheadDistance = 0.2f;
    float landRecoveryTime = 0.1f;
    engine::LayerMask CollisionLayer;
    std::string jumpUpVoice, jumpLandVoice;
    DIRECTION currentDirection = static_cast<DIRECTION>(0);
    engine::Vec2 inputDirection;
    bool jumpInProgress = false;
    bool isGrounded = false;
    bool isDead = false;
    engine::Vec3 fixedVelocity;
    bool updateVelocity = false;
    std::array<engine::Plane, 6> frustrumPlanes{};
    bool playerInCameraView = false;
    std::vector<UNITSTATE> MovementStates = {UNITSTATE::IDLE, UNITSTATE::WALK, UNITSTATE::JUMPING, UNITSTATE::JUMPKICK,
                                             UNITSTATE::LAND};

    void InputEvent(engine::Vec2 dir);
    void InputEventAction(INPUTACTION action);
    void SetVelocity(engine::Vec3 v);
    void SetDirection(DIRECTION d);
    void LookToDir(DIRECTION d);
    void updateDirection() { LookToDir(currentDirection); }
    DIRECTION getCurrentDirection() const { return currentDirection; }
    void setPlayerState(UNITSTATE s);
    void CancelJump();
    void Death();
    bool IsGrounded();
    bool WallInFront();
    bool PlayerInsideCamViewArea();

    UNITSTATE state() const;
    bool inMovementState() const;

    void onActivate() override;
    void onDeactivate() override;
    void onStart() override;
    void onPhysicsStep() override;
    static void reflect(engine::TypeBuilder<PlayerMovement>& t);

private:
    void MoveGrounded();
    void MoveAirborne();
    engine::Vec3 bodyVelocity() const;
    float gravityStep() const;
    engine::Sequence doJump();
};

}  // namespace game
