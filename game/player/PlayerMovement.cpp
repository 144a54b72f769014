/*
 * Turns input events into a pending velocity and a facing for the player's body, and runs the jump
 * as a sequence. InputEvent picks ground or air steering by jumpInProgress; both hand their result
 * to SetVelocity, and onPhysicsStep passes it to the Rigidbody. doJump waits on isGrounded, which
 * onPhysicsStep refreshes, so a jump can only end while physics steps keep probing the ground.
 * Walking and the wall probe both use the negated input, so their signs must change together.
 */
#include "game/player/PlayerMovement.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/data/Reflect.h"
#include "engine/math/Mathf.h"
#include "engine/world/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/audio/GlobalAudioPlayer.h"
#include "game/core/Names.h"
#include "game/core/UnitAnimator.h"
#include "game/core/UnitState.h"
#include "game/input/InputManager.h"

namespace game {

using engine::Vec3;

// Speeds are declared with a lower bound of 0 because the movement code takes its sign from the
// input; a negative walkSpeed would reverse the walk.
void PlayerMovement::reflect(engine::TypeBuilder<PlayerMovement>& t) {
    t.field("animator", &PlayerMovement::animator)
        .field("rb", &PlayerMovement::rb)
        .field("playerState", &PlayerMovement::playerState)
        .field("capsule", &PlayerMovement::capsule)
        .field("walkSpeed", &PlayerMovement::walkSpeed, engine::within(0.0, 100.0))
        .field("ZSpeed", &PlayerMovement::ZSpeed, engine::within(0.0, 100.0))
        .field("JumpForce", &PlayerMovement::JumpForce, engine::within(0.0, 100.0))
        .field("AllowDepthJumping", &PlayerMovement::AllowDepthJumping)
        .field("AirAcceleration", &PlayerMovement::AirAcceleration, engine::within(0.0, 1000.0))
        .field("AirMaxSpeed", &PlayerMovement::AirMaxSpeed, engine::within(0.0, 100.0))
        .field("rotationSpeed", &PlayerMovement::rotationSpeed, engine::within(0.0, 1000.0))
        .field("jumpRotationSpeed", &PlayerMovement::jumpRotationSpeed, engine::within(0.0, 1000.0))
        .field("lookAheadDistance", &PlayerMovement::lookAheadDistance, engine::atLeast(0.0))
        .field("landRecoveryTime", &PlayerMovement::landRecoveryTime, engine::atLeast(0.0))
        .field("CollisionLayer", &PlayerMovement::CollisionLayer)
        .field("jumpUpVoice", &PlayerMovement::jumpUpVoice)
        .field("jumpLandVoice", &PlayerMovement::jumpLandVoice)
        .field("currentDirection", &PlayerMovement::currentDirection)
        .field("MovementStates", &PlayerMovement::MovementStates)
        .method("Death", &PlayerMovement::Death)
        .method("CancelJump", &PlayerMovement::CancelJump)
        .method("SetDirection", &PlayerMovement::SetDirection);
}

// Each handler added here is removed in onDeactivate with the same object and method, so the two
// lists must stay in step.
void PlayerMovement::onActivate() {
    InputManager::onInputEvent.add(this, &PlayerMovement::InputEvent);
    InputManager::onCombatInputEvent.add(this, &PlayerMovement::InputEventAction);
}

void PlayerMovement::onDeactivate() {
    InputManager::onInputEvent.remove(this, &PlayerMovement::InputEvent);
    InputManager::onCombatInputEvent.remove(this, &PlayerMovement::InputEventAction);
}

// References that are already set are kept; only empty ones are looked up. The animator is sought
// among the children, the other three on this entity.
void PlayerMovement::onStart() {
    if (!animator) animator = getComponentInChildren<UnitAnimator>();
    if (!rb) rb = getComponent<engine::Rigidbody>();
    if (!playerState) playerState = getComponent<UnitState>();
    if (!capsule) capsule = getComponent<engine::CapsuleCollider>();
    // Reports just the first missing part. The component carries on, which is why the other
    // methods test these references before using them.
    const char* missing = !animator ? "No animator found inside "
                          : !rb ? "No Rigidbody component found on "
                          : !playerState ? "No UnitState component found on "
                          : !capsule ? "No Capsule Collider found on "
                                     : nullptr;
    if (missing) engine::log::error(missing + entity().name());
}

// Without a UnitState the unit counts as IDLE, which is in the default MovementStates, so it can
// still move.
UNITSTATE PlayerMovement::state() const { return playerState ? playerState->currentState() : UNITSTATE::IDLE; }

bool PlayerMovement::inMovementState() const {
    return std::find(MovementStates.begin(), MovementStates.end(), state()) != MovementStates.end();
}

void PlayerMovement::setPlayerState(UNITSTATE s) {
    if (playerState)
        playerState->SetState(s);
    else
        engine::log::error("no playerState found on this gameObject");
}

Vec3 PlayerMovement::bodyVelocity() const { return rb ? rb->velocity() : Vec3{}; }

// The speed gravity adds in one physics step: with gravity -10 and a step of 0.02 s it is -0.2.
// The steering methods add it to the current vertical speed, since the velocity they set replaces
// the body's whole velocity.
float PlayerMovement::gravityStep() const {
    return engine::PhysicsWorld::of(world()).gravity().y * world().time().fixedDeltaTime();
}

// There is one pending slot, so the last call before the physics step wins. Outside the movement
// states the value stays pending until such a state returns.
void PlayerMovement::SetVelocity(Vec3 v) {
    fixedVelocity = v;
    updateVelocity = true;
}

// ---- probes ----

bool PlayerMovement::IsGrounded() {
    if (!capsule) return isGrounded = false;
    const Vec3 p = transform().position();
    // The lower sphere sits 0.1 less than its radius above the unit's position, so it reaches 0.1
    // below it: with radius 0.4 its centre is at 0.3 and its bottom at -0.1. That overlap lets a
    // unit standing on the floor touch it.
    isGrounded = engine::PhysicsWorld::of(world()).checkCapsule(p + capsule->center, p + Vec3::up() * (capsule->radius - 0.1f),
                                                                 capsule->radius, CollisionLayer);
    return isGrounded;
}

bool PlayerMovement::WallInFront() {
    if (!capsule) return false;
    const Vec3 d = Vec3{inputDirection.x, 0, inputDirection.y} * lookAheadDistance;
    // Subtracting d puts the sphere ahead of the unit, because motion is opposite in sign to
    // input. Its bottom is 0.1 above the unit's position, which keeps level floor from counting as
    // a wall.
    const Vec3 centre = transform().position() + Vec3::up() * (capsule->radius + 0.1f) - d;
    return engine::PhysicsWorld::of(world()).checkSphere(centre, capsule->radius, CollisionLayer);
}

bool PlayerMovement::PlayerInsideCamViewArea() {
    const engine::Camera* cam = engine::Camera::main(world());
    // With no main camera there is no view edge to stop at.
    if (!cam) return true;
    frustrumPlanes = cam->viewPlanes();
    const float edge = capsule ? capsule->radius : 0.5f;
    // The box is moved one unit along world x towards the facing, so the edge is noticed before
    // the body reaches it, and turning round can clear the block.
    const Vec3 centre = transform().position() + Vec3::right() * static_cast<float>(static_cast<int>(currentDirection));
    return engine::insideOrTouching(frustrumPlanes, engine::Bounds(centre, {edge, edge, edge}));
}

// ---- physics step ----

void PlayerMovement::onPhysicsStep() {
    // Comes first because the animator flags below read the isGrounded it stores.
    IsGrounded();
    if (animator) {
        animator->SetAnimatorBool(params::isGrounded, isGrounded);
        animator->SetAnimatorBool(params::Falling, !isGrounded && bodyVelocity().y < 0.1f && state() != UNITSTATE::KNOCKDOWN);
    }
    playerInCameraView = PlayerInsideCamViewArea();
    if (updateVelocity && inMovementState()) {
        if (rb) rb->setVelocity(fixedVelocity);
        updateVelocity = false;
    }
}

// ---- input ----

void PlayerMovement::InputEvent(engine::Vec2 dir) {
    // Stored even when the unit may not move, since WallInFront and the steering methods read it
    // from the field.
    inputDirection = dir;
    if (!inMovementState() || isDead) return;
    if (jumpInProgress)
        MoveAirborne();
    else
        MoveGrounded();
}

void PlayerMovement::MoveGrounded() {
    // Landing recovery ignores walking input, so the zero velocity and LAND state set by doJump
    // are left alone.
    if (state() == UNITSTATE::LAND) return;
    const Vec3 v = bodyVelocity();
    const float vy = v.y + gravityStep();
    const bool moving = inputDirection != engine::Vec2{};
    if (rb && moving && !WallInFront() && PlayerInsideCamViewArea()) {
        SetVelocity({-inputDirection.x * walkSpeed, vy, -inputDirection.y * ZSpeed});
        setPlayerState(UNITSTATE::WALK);
    } else {
        // Only the horizontal motion stops; vy is kept so that a unit standing still can go on
        // falling.
        SetVelocity({0, vy, 0});
        setPlayerState(UNITSTATE::IDLE);
    }
    // Out of view, depth input walks along the line to the camera, which brings the unit back.
    if (!PlayerInsideCamViewArea() && inputDirection.y != 0)
        if (const engine::Camera* cam = engine::Camera::main(world())) {
            const Vec3 toCamera = (transform().position() - cam->transform().position()) * inputDirection.y;
            // Replaces the standstill velocity chosen above, as the unit being out of view has
            // already ruled out the normal walk.
            SetVelocity({toCamera.x, vy, toCamera.z});
        }
    // Pure depth input has no x part and keeps the old facing.
    if (inputDirection.x != 0) currentDirection = facingFromInput(inputDirection.x, currentDirection);
    if (animator) animator->SetAnimatorFloat(params::MovementSpeed, bodyVelocity().length());
    LookToDir(currentDirection);
}

void PlayerMovement::MoveAirborne() {
    const Vec3 v = bodyVelocity();
    const float vy = v.y + gravityStep();
    if (WallInFront() || !PlayerInsideCamViewArea()) {
        // A pending velocity, such as the take-off impulse, is not overwritten by the stop.
        if (!updateVelocity) SetVelocity({0, vy, 0});
        return;
    }
    // Rounding drops a weak push: input x of 0.3 gives 0 and no air acceleration, while 1 gives
    // -1.
    const int nearest = engine::mathf::roundToInt(-inputDirection.x);
    LookToDir(inputDirection.x != 0 ? static_cast<DIRECTION>(nearest) : currentDirection);
    const float s = static_cast<float>(std::clamp(nearest, -1, 1));
    const float dt = world().time().fixedDeltaTime();
    // Speed builds up step by step: with AirMaxSpeed 3, AirAcceleration 3 and a 0.02 s step, each
    // step adds 0.18, up to 3 either way.
    const float vx = std::clamp(v.x + AirMaxSpeed * s * dt * AirAcceleration, -AirMaxSpeed, AirMaxSpeed);
    if (updateVelocity) return;  // the take-off impulse or another rule wins this step
    const float vz = AllowDepthJumping ? -inputDirection.y * ZSpeed : 0.0f;
    SetVelocity({vx, vy, vz});
}

void PlayerMovement::InputEventAction(INPUTACTION action) {
    // JUMPING is itself in the default MovementStates, so it needs its own test to prevent a
    // second jump in the air. IsGrounded probes afresh here instead of relying on the last physics
    // step.
    if (!inMovementState() || action != INPUTACTION::JUMP || isDead || state() == UNITSTATE::JUMPING || !IsGrounded()) return;
    // A jump may begin during landing recovery; the old sequence must end first, or its delayed
    // switch to IDLE would overwrite JUMPING.
    stopAllSequences();
    startSequence(doJump());
}

engine::Sequence PlayerMovement::doJump() {
    jumpInProgress = true;
    setPlayerState(UNITSTATE::JUMPING);
    if (animator) {
        animator->SetAnimatorBool(params::JumpInProgress, true);
        animator->SetAnimatorTrigger(params::JumpUp);
        animator->ShowDustEffectJump();
    }
    if (!jumpUpVoice.empty()) GlobalAudioPlayer::PlaySFXAtPosition(jumpUpVoice, transform().position());
    co_await engine::next_physics_step();
    // The take-off impulse is renewed until the body has left the ground.
    while (isGrounded) {
        // The horizontal parts are zero, so a running start is not carried into the jump;
        // MoveAirborne builds sideways speed afterwards.
        SetVelocity({0, JumpForce, 0});
        co_await engine::next_physics_step();
    }
    while (!isGrounded) co_await engine::next_physics_step();

    setPlayerState(UNITSTATE::LAND);
    SetVelocity({0, 0, 0});
    if (animator) {
        animator->SetAnimatorFloat(params::MovementSpeed, 0);
        animator->SetAnimatorBool(params::JumpInProgress, false);
        animator->SetAnimatorBool(params::JumpKickActive, false);
        animator->ShowDustEffectLand();
    }
    GlobalAudioPlayer::PlaySFX("FootStep");
    if (!jumpLandVoice.empty()) GlobalAudioPlayer::PlaySFXAtPosition(jumpLandVoice, transform().position());
    // From here input goes to MoveGrounded again, which waits for LAND to pass.
    jumpInProgress = false;
    // The recovery wait applies only if the unit really is in LAND; without a UnitState, state()
    // gives IDLE and it is skipped.
    if (state() == UNITSTATE::LAND) {
        co_await engine::wait_seconds(landRecoveryTime);
        setPlayerState(UNITSTATE::IDLE);
    }
}

// ---- facing ----

void PlayerMovement::SetDirection(DIRECTION d) {
    currentDirection = d;
    LookToDir(d);
}

// Turns by at most one step per call, so it has to be called repeatedly to finish a turn, while
// currentDirection changes at once.
void PlayerMovement::LookToDir(DIRECTION d) {
    if (!isFacing(d)) return;
    const float speed = isGrounded ? rotationSpeed : jumpRotationSpeed;
    // A turn about world up, by yaw: turning to face the other way must never tip the body over.
    const Vec3 forward = transform().forward();
    const float from = std::atan2(forward.x, forward.z) * engine::mathf::rad2deg;
    // A facing value of 1 gives a yaw of 180 degrees and -1 gives 0, so the model's forward lies
    // along world z.
    const float to = std::atan2(0.0f, -static_cast<float>(static_cast<int>(d))) * engine::mathf::rad2deg;
    // The speed is in radians per second: 15 over a 0.02 s frame is 0.3 radians, about 17 degrees,
    // so a half turn takes 11 calls.
    const float maxStep = speed * world().time().deltaTime() * engine::mathf::rad2deg;
    const float step = std::clamp(engine::mathf::deltaAngle(from, to), -maxStep, maxStep);
    transform().setRotation(engine::Quat::angleAxis(from + step, Vec3::up()));
    currentDirection = d;
}

// The flag is cleared here because a stopped doJump never reaches its own reset; stopping it also
// prevents its later LAND and IDLE changes.
void PlayerMovement::CancelJump() {
    jumpInProgress = false;
    stopAllSequences();
}

void PlayerMovement::Death() {
    // Both input handlers test this flag, so walking, steering and new jumps end here.
    isDead = true;
    SetVelocity({0, 0, 0});
}

}  // namespace game
