#pragma once
// The base of every enemy: its tuning values, its attacks and its current state, and the actions its
// decision loop (EnemyAI) calls: stand ready, face the player, keep a distance, attack. Three probes
// (ground, wall, cliff) keep a walking enemy on the floor. How it takes a blow is in EnemyHitReactions.cpp.
// Actions never set the body's velocity: they leave it in fixedVelocity for the next physics step.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/data/TextAsset.h"
#include "engine/math/Vec.h"
#include "engine/message/Multicast.h"
#include "engine/object/Component.h"
#include "engine/object/Layers.h"
#include "engine/sequence/Sequence.h"
#include "game/core/DamageObject.h"
#include "game/core/UnitTypes.h"

namespace engine {
class CapsuleCollider;
class Collider;
class Entity;
class Rigidbody;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class EnemyAI;
class UnitAnimator;

enum class ENEMYTACTIC : std::int32_t {
    ENGAGE = 0,
    KEEPCLOSEDISTANCE = 1,
    KEEPMEDIUMDISTANCE = 2,
    KEEPFARDISTANCE = 3,
    STANDSTILL = 4,
};

// The band the target is in.
enum class RANGE : std::int32_t { ATTACKRANGE = 0, CLOSERANGE = 1, MIDRANGE = 2, FARRANGE = 3 };

std::string_view enemyTacticName(ENEMYTACTIC tactic);
// A facing as the sign of the x it looks along (Right -1, Left 1).
inline float facingSign(DIRECTION d) { return static_cast<float>(static_cast<int>(d)); }
std::string_view rangeName(RANGE range);

class EnemyActions : public engine::Component, public IDamagable<DamageObject> {
public:
    // Raised once for each enemy that dies, with its spawn marker.
    using UnitEventHandler = engine::Multicast<engine::Entity*>;
    static UnitEventHandler OnUnitDestroy;

    engine::Ref<engine::Entity> target;
    engine::Ref<UnitAnimator> animator;
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<engine::CapsuleCollider> capsule;
    std::vector<DamageObject> AttackList;
    bool PickRandomAttack = false;
    float hitZRange = 2.0f;
    float defendChance = 0;
    float hitRecoveryTime = 0.4f;
    float standUpTime = 1.1f;
    bool canDefendDuringAttack = false;
    bool AttackPlayerAirborne = false;
    std::optional<DamageObject> lastAttack;  // the attack in progress; none before the first
    std::int32_t AttackCounter = 0;
    bool canHitEnemies = false;
    bool canHitDestroyableObjects = false;
    float lastAttackTime = 0;
    bool pickARandomName = false;
    engine::TextAssetRef enemyNamesList;
    std::string enemyName;
    float attackRangeDistance = 1.4f;
    float closeRangeDistance = 2.0f;
    float midRangeDistance = 3.0f;
    float farRangeDistance = 4.5f;
    float RangeMarging = 1.0f;
    float walkSpeed = 1.95f;
    float walkBackwardSpeed = 1.2f;
    float sightDistance = 10.0f;
    float attackInterval = 1.2f;
    float rotationSpeed = 15.0f;
    float lookaheadDistance = 0;
    bool ignoreCliffs = false;
    float KnockdownTimeout = 0;
    float KnockdownUpForce = 5.0f;
    float KnockbackForce = 4.0f;
    engine::LayerMask HitLayerMask;
    engine::LayerMask CollisionLayer;
    bool randomizeValues = true;
    float zSpreadMultiplier = 2.0f;
    RANGE range = RANGE::ATTACKRANGE;
    ENEMYTACTIC enemyTactic = ENEMYTACTIC::ENGAGE;
    UNITSTATE enemyState = UNITSTATE::IDLE;
    DIRECTION currentDirection = static_cast<DIRECTION>(0);
    bool targetSpotted = false;
    bool cliffSpotted = false;
    bool wallspotted = false;
    bool isGrounded = false;
    bool isDead = false;
    engine::Vec3 moveDirection;
    float distance = 0;
    engine::Vec3 fixedVelocity;
    bool updateVelocity = false;
    std::vector<UNITSTATE> NoMovementStates = {UNITSTATE::DEATH, UNITSTATE::ATTACK,           UNITSTATE::DEFEND,
                                               UNITSTATE::GROUNDHIT, UNITSTATE::HIT,         UNITSTATE::IDLE,
                                               UNITSTATE::KNOCKDOWNGROUNDED, UNITSTATE::STANDUP};
    std::vector<UNITSTATE> HitableStates = {UNITSTATE::ATTACK, UNITSTATE::DEFEND, UNITSTATE::HIT,
                                            UNITSTATE::IDLE,   UNITSTATE::KICK,   UNITSTATE::PUNCH,
                                            UNITSTATE::STANDUP, UNITSTATE::WALK,  UNITSTATE::KNOCKDOWNGROUNDED};
    float ZSpread = 0;
    engine::Vec3 distanceToTarget;
    std::vector<UNITSTATE> defendableStates = {UNITSTATE::IDLE, UNITSTATE::WALK, UNITSTATE::DEFEND};

    // Start-up, run by EnemyAI before its first frame.
    void SetRandomValues();
    void OnStart();
    std::string GetRandomName();

    // Every change of `enemyState` goes through here, so the trace shows it as it shows the player's.
    void setEnemyState(UNITSTATE state);

    // Actions.
    void Ready();
    void Move(engine::Vec3 vector, float speed);
    void LookAtTarget(engine::Entity* t);
    void TurnToDir(DIRECTION dir);
    void WalkTo(float proximityRange, float movementMargin);
    void ATTACK();
    void CheckForHit();
    void DestroyUnit(engine::Entity* obj);

    // Probes: each keeps its result in its field.
    bool IsGrounded();
    bool WallSpotted();
    bool PitfallSpotted();

    // Taking a blow (EnemyHitReactions.cpp).
    void Hit(const DamageObject& d) override;
    void Defend();
    void ShowHitEffectAtPosition(engine::Vec3 pos);
    engine::Sequence KnockDownSequence(engine::Ref<engine::Entity> inflictor);
    engine::Sequence GroundHit();

    bool inState(const std::vector<UNITSTATE>& states) const;

    // EnemyAI's reflection lists these with its own; EnemyActions is never a component of its own.
    static void reflect(engine::TypeBuilder<EnemyAI>& t);

protected:
    float bodySpeed() const;
    engine::Vec3 bodyVelocity() const;
    float gravityStep() const;
    void setVelocity(engine::Vec3 v);
    void stopReactions();

private:
    bool footingAllowsWalk();
    void stopWalking();
    // Seconds each stage of a knockdown (launch, rise, fall) waits at most: a body that is held, stuck or
    // falling forever must not leave the enemy out of the fight.
    static constexpr float maxKnockdownStageWait = 3.0f;
    bool attackListReported_ = false;
    std::vector<engine::Collider*> spareHitShapes_;  // lent to each hit test, so a steady fight asks no heap
};

}  // namespace game
