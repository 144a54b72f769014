#include "game/enemies/EnemyAI.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/data/Reflect.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/world/World.h"
#include "game/audio/GlobalAudioPlayer.h"
#include "game/core/Names.h"
#include "game/core/UnitAnimator.h"
#include "game/enemies/EnemyManager.h"
#include "game/enemies/EnemyNames.h"

namespace game {

namespace en = enemy_names;

void EnemyAI::reflect(engine::TypeBuilder<EnemyAI>& t) {
    EnemyActions::reflect(t);
    t.field("enableAI", &EnemyAI::enableAI)
        .field("my_spawn_marker", &EnemyAI::my_spawn_marker)
        .field("ActiveAIStates", &EnemyAI::ActiveAIStates)
        .field("rosterName", &EnemyAI::rosterName)
        .method("Death", &EnemyAI::Death)
        .method("destroy_me", &EnemyAI::destroy_me)
        .method("my_game_object", &EnemyAI::my_game_object)
        .method("SetZSpread", &EnemyAI::SetZSpread)
        .method("SetEnemyTactic", &EnemyAI::SetEnemyTactic);
}

// ---- start-up and end ----

void EnemyAI::onStart() {
    if (!rb) rb = getComponent<engine::Rigidbody>();
    if (!capsule) capsule = getComponent<engine::CapsuleCollider>();
    if (!animator) animator = getComponentInChildren<UnitAnimator>();
    const char* missing = !rb ? "No Rigidbody component found on "
                          : !capsule ? "No Capsule Collider found on "
                          : !animator ? "No animator found inside "
                                      : nullptr;
    if (missing) engine::log::error(missing + entity().name());

    ZSpread = static_cast<float>(EnemyManager::registerEnemy(&entity()));
    invoke(en::messages::SetZSpread, 0.1f);
    if (randomizeValues) SetRandomValues();
    OnStart();
    target = world().findWithTag(tags::Player);
    engine::trace::event("spawn", {{"unit", entity().name()}, {"template", rosterName}});
}

void EnemyAI::onDestroy() { engine::trace::event("destroy", {{"unit", entity().name()}}); }

void EnemyAI::SetZSpread() {
    const float n = static_cast<float>(EnemyManager::enemyList.size());
    const float r = capsule ? capsule->radius : 0.0f;
    ZSpread = zSpreadMultiplier * (ZSpread - 0.5f * (n - 1)) * 2 * r;
    if (ZSpread > attackRangeDistance) ZSpread = attackRangeDistance - 0.1f;
}

void EnemyAI::my_game_object(engine::Entity* marker) { my_spawn_marker = marker; }

void EnemyAI::SetEnemyTactic(ENEMYTACTIC tactic) {
    if (tactic != enemyTactic) engine::trace::event("tactic", {{"unit", entity().name()}, {"tactic", enemyTacticName(tactic)}});
    enemyTactic = tactic;
}

// ---- every frame and every physics step ----

void EnemyAI::onFrame() {
    // A dead enemy is left alone until its entity goes: readying it would stop its body in mid-fall.
    if (isDead) return;
    if (!target || !enableAI) {
        // Stilled where it stands; a reaction under way (a practice target's knockdown) plays to its end.
        if (inState(ActiveAIStates)) Ready();
        return;
    }
    range = GetDistanceToTarget();
    if (inState(ActiveAIStates) && targetSpotted)
        AI();
    else if (distanceToTarget.length() < sightDistance)
        targetSpotted = true;
}

void EnemyAI::onPhysicsStep() {
    if (!updateVelocity) return;
    if (rb) rb->setVelocity(fixedVelocity);
    updateVelocity = false;
}

RANGE EnemyAI::bandOf(engine::Vec3 offset, float attackRange, float hitZRange, float closeRange, float midRange,
                      float farRange) {
    const float dx = std::abs(offset.x), dz = std::abs(offset.z);
    if (dx <= attackRange) return dz < hitZRange / 2 ? RANGE::ATTACKRANGE : RANGE::CLOSERANGE;
    if (dx < midRange) return RANGE::CLOSERANGE;
    if (dx > closeRange && offset.length() < farRange) return RANGE::MIDRANGE;
    return RANGE::FARRANGE;
}

RANGE EnemyAI::GetDistanceToTarget() {
    if (!target) return RANGE::FARRANGE;
    distanceToTarget = target->transform().position() - transform().position();
    distance = distanceToTarget.length();
    return bandOf(distanceToTarget, attackRangeDistance, hitZRange, closeRangeDistance, midRangeDistance, farRangeDistance);
}

namespace {

// By tactic, in ENEMYTACTIC order: the distance it keeps and the dead band around it (null: none);
// STANDSTILL keeps no distance.
struct TacticWalk {
    float EnemyActions::*distance;
    float EnemyActions::*margin;
};
constexpr std::array<TacticWalk, 5> tacticWalks = {{
    {&EnemyActions::attackRangeDistance, nullptr},
    {&EnemyActions::closeRangeDistance, &EnemyActions::RangeMarging},
    {&EnemyActions::midRangeDistance, &EnemyActions::RangeMarging},
    {&EnemyActions::farRangeDistance, &EnemyActions::RangeMarging},
    {nullptr, nullptr},
}};

}  // namespace

void EnemyAI::AI() {
    LookAtTarget(target.get());
    if (range == RANGE::ATTACKRANGE && !cliffSpotted) {
        // Every tactic attacks once the player is in reach.
        if (world().time().time() - lastAttackTime > attackInterval)
            ATTACK();
        else
            Ready();
        return;
    }
    if (range == RANGE::ATTACKRANGE) {
        // At a ledge: an engaging enemy waits, one keeping close holds its distance without a dead band.
        if (enemyTactic == ENEMYTACTIC::ENGAGE) return;
        if (enemyTactic == ENEMYTACTIC::KEEPCLOSEDISTANCE) return WalkTo(closeRangeDistance, 0);
    }
    const auto i = static_cast<std::size_t>(enemyTactic);
    const TacticWalk walk = i < tacticWalks.size() ? tacticWalks[i] : TacticWalk{nullptr, nullptr};
    if (!walk.distance) return Ready();
    WalkTo(this->*walk.distance, walk.margin ? this->*walk.margin : 0.0f);
}

// ---- death ----

void EnemyAI::Death() {
    // A blow on a unit at 0 hit points announces its death again; the enemy dies once.
    if (isDead) return;
    stopAllSequences();
    cancelInvokes();
    enableAI = false;
    isDead = true;
    if (animator) animator->SetAnimatorBool(en::params::isDead, true);
    entity().setTag(tags::Dead);
    Move({}, 0);
    EnemyManager::RemoveEnemyFromList(&entity());
    entity().setLayer(engine::Layers::Default);
    if (enemyState == UNITSTATE::KNOCKDOWNGROUNDED)
        startSequence(GroundHit());  // the body stays down
    else if (animator)
        animator->SetAnimatorTrigger(en::params::Death);
    GlobalAudioPlayer::PlaySFXAtPosition(en::sounds::EnemyDeath, transform().position());
    // A unit with a bridge goes when its fade has run; one without, when the fade would have begun.
    if (animator && !animator->inShowcaseScene())
        animator->FlickerSequence(deathFadeDelay);
    else
        invoke(messages::destroy_me, deathFadeDelay);
    setEnemyState(UNITSTATE::DEATH);
    engine::trace::event("death", {{"unit", entity().name()}});
    DestroyUnit(my_spawn_marker.get());
}

void EnemyAI::destroy_me() { entity().destroy(); }

}  // namespace game
