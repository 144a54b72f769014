/*
 * The body and the moves of an enemy, on which EnemyAI builds its decisions. EnemyAI measures the
 * distance and picks an action each frame; the actions here set the state, drive the animator and
 * request a velocity, which EnemyAI hands to the rigidbody at the next physics step. An attack is
 * remembered when it starts, dealt when CheckForHit is called, and ended by a delayed Ready. The
 * state has to be set before Move is called, because Move looks it up to decide whether the body
 * may travel.
 */
#include "game/enemies/EnemyActions.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Borrowed.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resets.h"
#include "engine/core/Trace.h"
#include "engine/data/Reflect.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/world/World.h"
#include "game/core/Names.h"
#include "game/core/UnitAnimator.h"
#include "game/enemies/EnemyAI.h"
#include "game/enemies/EnemyManager.h"
#include "game/enemies/EnemyNames.h"
#include "game/player/PlayerMovement.h"

namespace game {

using engine::Vec3;

// One event shared by all enemies; the reset below empties it so that old handlers do not stay
// subscribed.
EnemyActions::UnitEventHandler EnemyActions::OnUnitDestroy;

namespace {
[[maybe_unused]] const bool registered = engine::resets::add("EnemyActions", [] { EnemyActions::OnUnitDestroy.clear(); });

// Indexed by the enum's value, so the order must stay that of the enumerators.
constexpr std::array<std::string_view, 5> tacticNames = {"ENGAGE", "KEEPCLOSEDISTANCE", "KEEPMEDIUMDISTANCE",
                                                         "KEEPFARDISTANCE", "STANDSTILL"};
constexpr std::array<std::string_view, 4> rangeNames = {"ATTACKRANGE", "CLOSERANGE", "MIDRANGE", "FARRANGE"};

}  // namespace

std::string_view enemyTacticName(ENEMYTACTIC tactic) {
    const auto i = static_cast<std::size_t>(tactic);
    // A value outside the table, a negative one included since the cast makes it huge, reads as
    // UNKNOWN.
    return i < tacticNames.size() ? tacticNames[i] : "UNKNOWN";
}

std::string_view rangeName(RANGE range) {
    const auto i = static_cast<std::size_t>(range);
    return i < rangeNames.size() ? rangeNames[i] : "UNKNOWN";
}

// Takes the builder of EnemyAI, whose own reflect calls this first, so these fields and methods
// are registered on the derived type.
void EnemyActions::reflect(engine::TypeBuilder<EnemyAI>& t) {
    using engine::atLeast;
    using engine::within;
    t.field("target", &EnemyActions::target)
        .field("animator", &EnemyActions::animator)
        .field("rb", &EnemyActions::rb)
        .field("capsule", &EnemyActions::capsule)
        .field("AttackList", &EnemyActions::AttackList)
        .field("PickRandomAttack", &EnemyActions::PickRandomAttack)
        .field("hitZRange", &EnemyActions::hitZRange, atLeast(0.0))
        .field("defendChance", &EnemyActions::defendChance, within(0.0, 100.0))
        .field("hitRecoveryTime", &EnemyActions::hitRecoveryTime, atLeast(0.0))
        .field("standUpTime", &EnemyActions::standUpTime, atLeast(0.0))
        .field("canDefendDuringAttack", &EnemyActions::canDefendDuringAttack)
        .field("AttackPlayerAirborne", &EnemyActions::AttackPlayerAirborne)
        .field("AttackCounter", &EnemyActions::AttackCounter, atLeast(0))
        .field("canHitEnemies", &EnemyActions::canHitEnemies)
        .field("canHitDestroyableObjects", &EnemyActions::canHitDestroyableObjects)
        .field("pickARandomName", &EnemyActions::pickARandomName)
        .field("enemyNamesList", &EnemyActions::enemyNamesList)
        .field("enemyName", &EnemyActions::enemyName)
        .field("attackRangeDistance", &EnemyActions::attackRangeDistance, atLeast(0.0))
        .field("closeRangeDistance", &EnemyActions::closeRangeDistance, atLeast(0.0))
        .field("midRangeDistance", &EnemyActions::midRangeDistance, atLeast(0.0))
        .field("farRangeDistance", &EnemyActions::farRangeDistance, atLeast(0.0))
        .field("RangeMarging", &EnemyActions::RangeMarging, atLeast(0.0))
        .field("walkSpeed", &EnemyActions::walkSpeed, within(0.0, 100.0))
        .field("walkBackwardSpeed", &EnemyActions::walkBackwardSpeed, within(0.0, 100.0))
        .field("sightDistance", &EnemyActions::sightDistance, atLeast(0.0))
        .field("attackInterval", &EnemyActions::attackInterval, atLeast(0.0))
        .field("rotationSpeed", &EnemyActions::rotationSpeed, within(0.0, 1000.0))
        .field("lookaheadDistance", &EnemyActions::lookaheadDistance, atLeast(0.0))
        .field("ignoreCliffs", &EnemyActions::ignoreCliffs)
        .field("KnockdownTimeout", &EnemyActions::KnockdownTimeout, atLeast(0.0))
        .field("KnockdownUpForce", &EnemyActions::KnockdownUpForce, within(0.0, 100.0))
        .field("KnockbackForce", &EnemyActions::KnockbackForce, within(0.0, 100.0))
        .field("HitLayerMask", &EnemyActions::HitLayerMask)
        .field("CollisionLayer", &EnemyActions::CollisionLayer)
        .field("randomizeValues", &EnemyActions::randomizeValues)
        .field("zSpreadMultiplier", &EnemyActions::zSpreadMultiplier)
        .field("enemyTactic", &EnemyActions::enemyTactic)
        .field("enemyState", &EnemyActions::enemyState)
        .field("currentDirection", &EnemyActions::currentDirection)
        .field("NoMovementStates", &EnemyActions::NoMovementStates)
        .field("HitableStates", &EnemyActions::HitableStates)
        .field("ZSpread", &EnemyActions::ZSpread)
        .field("defendableStates", &EnemyActions::defendableStates)
        .method("Ready", &EnemyActions::Ready)
        .method("CheckForHit", &EnemyActions::CheckForHit)
        .method("ATTACK", &EnemyActions::ATTACK)
        .method("Defend", &EnemyActions::Defend);
}

bool EnemyActions::inState(const std::vector<UNITSTATE>& states) const {
    return std::find(states.begin(), states.end(), enemyState) != states.end();
}

// ---- start-up ----

void EnemyActions::SetRandomValues() {
    // The factors are multiplied into the fields themselves, so a second call would scatter the
    // values further. An attackInterval of 2 ends between 1.4 and 3.
    walkSpeed *= engine::Random::range(0.8f, 1.2f);
    walkBackwardSpeed *= engine::Random::range(0.8f, 1.2f);
    attackInterval *= engine::Random::range(0.7f, 1.5f);
    KnockdownTimeout *= engine::Random::range(0.7f, 1.5f);
    KnockdownUpForce *= engine::Random::range(0.8f, 1.2f);
    KnockbackForce *= engine::Random::range(0.7f, 1.5f);
}

// Meant to run once per enemy, as EnemyAI::onStart does: each call would append ATTACK to
// defendableStates again. It also overwrites any configured sightDistance.
void EnemyActions::OnStart() {
    sightDistance = 14000;
    if (pickARandomName) enemyName = GetRandomName();
    if (!target) target = world().findWithTag(tags::Player);
    EnemyManager::getActiveEnemies();
    if (canDefendDuringAttack) defendableStates.push_back(UNITSTATE::ATTACK);
    // Built from the flags alone; a mask set through reflection is replaced here.
    HitLayerMask = engine::LayerMask::of(engine::Layers::Player);
    if (canHitEnemies) HitLayerMask = HitLayerMask | engine::LayerMask::of(engine::Layers::Enemy);
    if (canHitDestroyableObjects) HitLayerMask = HitLayerMask | engine::LayerMask::of(engine::Layers::DestroyableObject);
}

std::string EnemyActions::GetRandomName() {
    if (!enemyNamesList) return "";
    // Every newline and carriage return separates, so a CRLF list leaves empty entries between its names.
    std::vector<std::string_view> entries;
    const std::string_view text = enemyNamesList->text;
    std::size_t start = 0;
    // Runs one step past the text so that the last name, which has no newline after it, is stored
    // too. "A\r\nB" gives "A", "" and "B", and an empty text still gives one entry, so the draw
    // below has something to pick.
    for (std::size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == '\n' || text[i] == '\r') {
            entries.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    std::string_view picked;
    // Redraws when a blank entry comes up, but at most 100 times, so a list of nothing but blank
    // lines ends with an empty name instead of looping forever.
    for (int draw = 0; draw < 100 && picked.empty(); ++draw)
        picked = entries[static_cast<std::size_t>(engine::Random::range(0, static_cast<int>(entries.size())))];
    return std::string(picked);
}

// ---- body ----

Vec3 EnemyActions::bodyVelocity() const { return rb ? rb->velocity() : Vec3{}; }
float EnemyActions::bodySpeed() const { return bodyVelocity().length(); }

// The speed gravity adds in one physics step: -9.81 over 0.02 s is about -0.196.
float EnemyActions::gravityStep() const {
    return engine::PhysicsWorld::of(world()).gravity().y * world().time().fixedDeltaTime();
}

// Only records the request. EnemyAI::onPhysicsStep applies it once and clears the flag, so of
// several calls before a step the last one wins.
void EnemyActions::setVelocity(Vec3 v) {
    fixedVelocity = v;
    updateVelocity = true;
}

// Replaces the horizontal velocity and carries the vertical one on with gravity added, so an enemy
// told to stop in the air keeps falling. In a state listed in NoMovementStates everything is
// zeroed, the fall too. The y of the vector is ignored.
void EnemyActions::Move(Vec3 vector, float speed) {
    if (inState(NoMovementStates))
        setVelocity({});
    else
        setVelocity({vector.x * speed, bodyVelocity().y + gravityStep(), vector.z * speed});
}

// ---- actions ----

void EnemyActions::setEnemyState(UNITSTATE state) {
    // Leaving early keeps the trace to real changes, though WalkTo and Ready ask for the same
    // state frame after frame.
    if (state == enemyState) return;
    enemyState = state;
    engine::trace::event("state", {{"unit", entity().name()}, {"state", unitStateName(state)}});
}

void EnemyActions::Ready() {
    // The dead stay as they fell: a late timer or animation event must not stand the body up or stop its fall.
    if (isDead) return;
    setEnemyState(UNITSTATE::IDLE);
    if (animator) {
        animator->SetAnimatorTrigger(enemy_names::params::Idle);
        animator->SetAnimatorFloat(params::MovementSpeed, 0);
    }
    Move({}, 0);
}

void EnemyActions::LookAtTarget(engine::Entity* t) {
    if (!t) return;
    // Right means that the target has the smaller x; at equal x the result is Left.
    currentDirection = t->transform().position().x < transform().position().x ? DIRECTION::Right : DIRECTION::Left;
    if (animator) animator->SetDirection(currentDirection);
    // A turn about world up, by yaw, towards (0, 0, d): turning round must never tip the body over.
    const Vec3 forward = transform().forward();
    const float from = std::atan2(forward.x, forward.z) * engine::mathf::rad2deg;
    // Yields 0 degrees for a positive sign and 180 for a negative one.
    const float to = std::atan2(0.0f, facingSign(currentDirection)) * engine::mathf::rad2deg;
    // rotationSpeed is in radians a second. At 15 and a frame of 0.02 s the limit is 0.3 rad,
    // about 17.2 degrees, so a half turn takes 11 frames.
    const float maxStep = rotationSpeed * world().time().deltaTime() * engine::mathf::rad2deg;
    const float step = std::clamp(engine::mathf::deltaAngle(from, to), -maxStep, maxStep);
    transform().setRotation(engine::Quat::angleAxis(from + step, Vec3::up()));
}

void EnemyActions::TurnToDir(DIRECTION dir) {
    if (!isFacing(dir)) return;
    transform().setRotation(engine::Quat::lookRotation({0, 0, facingSign(dir)}));
}

bool EnemyActions::footingAllowsWalk() { return IsGrounded() && !WallSpotted() && !PitfallSpotted(); }

// Stands still without leaving the current state: called from WalkTo, the enemy remains in WALK
// with a movement speed of 0.
void EnemyActions::stopWalking() {
    Move({}, 0);
    if (animator) animator->SetAnimatorFloat(params::MovementSpeed, 0);
}

// Keeps the enemy at a distance with a dead band below it. With range 3 and margin 1 it walks in
// from 3 on, stands between 2 and 3, and backs off at 2 or less; with margin 0 it backs off as
// soon as it is below 3. The distance is the one GetDistanceToTarget stored, so that must have run
// earlier in the frame.
void EnemyActions::WalkTo(float proximityRange, float movementMargin) {
    LookAtTarget(target.get());
    setEnemyState(UNITSTATE::WALK);
    if (!target) return stopWalking();
    // An engaging enemy's offset is held within its attack range, and a negative one becomes 0;
    // other tactics use the spread as it is.
    const float z = enemyTactic == ENEMYTACTIC::ENGAGE ? std::clamp(ZSpread, 0.0f, attackRangeDistance) : ZSpread;
    // The spread shifts the place aimed at, so enemies do not all head for one point: with the
    // player at z = 5 and a spread of 1, this one makes for z = 4.
    const Vec3 d = target->transform().position() - (transform().position() + Vec3{0, 0, z});
    if (distance >= proximityRange) {
        moveDirection = {d.x, 0, d.z};
        if (!footingAllowsWalk()) return stopWalking();
        Move(moveDirection.normalized(), walkSpeed);
        // Reads the body's present velocity; the one just requested shows up only after the next
        // physics step.
        if (animator) animator->SetAnimatorFloat(params::MovementSpeed, bodySpeed());
        return;
    }
    if (distance > proximityRange - movementMargin) return stopWalking();
    moveDirection = {-d.x, 0, 0};  // backing off goes along x only
    if (!footingAllowsWalk()) return stopWalking();
    Move(moveDirection.normalized(), walkBackwardSpeed);
    // The minus sign tells the animator that the walk is backwards.
    if (animator) animator->SetAnimatorFloat(params::MovementSpeed, -bodySpeed());
}

// Starts one attack. Both early returns leave the state and lastAttackTime alone, so EnemyAI tries
// again on the next frame the player is in reach.
void EnemyActions::ATTACK() {
    if (!AttackPlayerAirborne && target)
        if (const auto* movement = target->getComponent<PlayerMovement>(); movement && movement->jumpInProgress) return;
    if (AttackList.empty()) {
        // Reported once per enemy, since the retries would otherwise repeat the error on every
        // frame.
        if (!attackListReported_) engine::log::error("No attacks in the AttackList of " + entity().name());
        attackListReported_ = true;
        return;
    }
    setEnemyState(UNITSTATE::ATTACK);
    Move({}, 0);
    LookAtTarget(target.get());
    TurnToDir(currentDirection);
    const int count = static_cast<int>(AttackList.size());
    // The counter can be set through reflection with no upper bound; with 3 attacks, a counter of
    // 7 uses index 2.
    int i = std::clamp(AttackCounter, 0, count - 1);
    if (PickRandomAttack) AttackCounter = i = engine::Random::range(0, count);
    const DamageObject& attack = AttackList[static_cast<std::size_t>(i)];
    if (animator) animator->SetAnimatorTrigger(engine::Name(attack.animTrigger));
    // The record is a copy, so naming the inflictor leaves the entry in AttackList untouched.
    // CheckForHit reads this record later.
    lastAttack = attack;
    lastAttack->inflictor = engine::Ref<engine::Entity>(&entity());
    lastAttackTime = world().time().time();
    // Ends the attack after its duration. Death cancels this pending call.
    invoke(game::messages::Ready, attack.duration);
    engine::trace::event("attack", {{"unit", entity().name()},
                                    {"input", "ATTACK"},
                                    {"trigger", attack.animTrigger},
                                    {"index", static_cast<std::int64_t>(i)},
                                    {"damage", static_cast<std::int64_t>(attack.damage)}});
    // Goes through the list in order and wraps: 3 attacks run 0, 1, 2, 0.
    if (!PickRandomAttack) AttackCounter = i + 1 < count ? i + 1 : 0;
}

void EnemyActions::CheckForHit() {
    // A hit frame that comes after the enemy's death strikes nobody.
    if (!lastAttack || isDead) return;
    const DamageObject attack = *lastAttack;  // a receiver's reaction must not change the record being dealt
    // The box depends on the position and facing at this moment, not on those at the start of the
    // attack.
    const engine::Bounds box = attack.hitBox(transform().position(), currentDirection, hitZRange);
    engine::Borrowed<engine::Collider*> shapes(spareHitShapes_);
    engine::PhysicsWorld::of(world()).overlapBox(box.center, box.extents, engine::Quat::identity(), HitLayerMask, *shapes);
    for (engine::Collider* shape : *shapes) {
        for (const auto& c : shape->entity().components()) {
            auto* receiver = dynamic_cast<IDamagable<DamageObject>*>(c.get());
            // With canHitEnemies the mask takes in the Enemy layer, so the enemy's own shape may
            // lie in the box; it must not strike itself.
            if (!receiver || receiver == this) continue;
            receiver->Hit(attack);
            // One receiver per shape is enough; further components of that entity are not asked.
            break;
        }
    }
}

// Destroys nothing itself: it only raises the event with the object it is given, which for
// EnemyAI::Death is the spawn marker. The enemy's entity is removed separately.
void EnemyActions::DestroyUnit(engine::Entity* obj) {
    if (!OnUnitDestroy.empty()) OnUnitDestroy.raise(obj);
}

}  // namespace game
