// How an enemy takes a blow: it may ignore it, block it, or take it, losing hit points and playing a hit
// reaction, a knockdown (launched, falling, landing, sliding, lying, standing up) or a blow on the ground.
#include <cstdint>
#include <string_view>

#include "engine/core/Random.h"
#include "engine/core/Trace.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/world/World.h"
#include "game/audio/GlobalAudioPlayer.h"
#include "game/core/HealthSystem.h"
#include "game/core/Names.h"
#include "game/core/UnitAnimator.h"
#include "game/enemies/EnemyActions.h"
#include "game/enemies/EnemyManager.h"
#include "game/enemies/EnemyNames.h"
#include "game/level/CamShake.h"
#include "game/level/CamSlowMotionDelay.h"

namespace game {

using engine::Vec3;
namespace en = enemy_names;

namespace {

constexpr float slowMotionWindowSeconds = 0.2f;  // of real time, for a blow that asks for slow motion

void traceHit(const DamageObject& d, const engine::Entity& target, std::string_view result, const HealthSystem* health) {
    if (!engine::trace::isOpen()) return;
    const std::string_view attacker = d.inflictor ? std::string_view(d.inflictor->name()) : std::string_view();
    engine::trace::event("hit", {{"attacker", attacker},
                                 {"target", target.name()},
                                 {"damage", static_cast<std::int64_t>(d.damage)},
                                 {"result", result},
                                 {"hp", health ? engine::trace::Value(static_cast<std::int64_t>(health->CurrentHp))
                                               : engine::trace::Value(nullptr)}});
}

DIRECTION facingTowards(const engine::Entity& inflictor, const engine::Entity& self) {
    return inflictor.transform().position().x <= self.transform().position().x ? DIRECTION::Right : DIRECTION::Left;
}

}  // namespace

void EnemyActions::stopReactions() {
    cancelInvokes();
    stopAllSequences();
    if (animator) animator->stopAllSequences();
    // A Ready earlier in this frame (the decision loop runs before blows land) left its "Idle" trigger for
    // the animator: taken after the reaction's own, it would cut the reaction's clip short, and a block,
    // which ends only with its clip's Ready event, would never end.
    if (animator && animator->animator) animator->animator->resetTrigger(en::params::Idle);
}

void EnemyActions::Hit(const DamageObject& d) {
    HealthSystem* health = getComponent<HealthSystem>();
    const bool lying = enemyState == UNITSTATE::KNOCKDOWNGROUNDED;
    if (!inState(HitableStates) || (lying && !d.isGroundAttack)) return traceHit(d, entity(), "ignored", health);

    stopReactions();
    Move({}, 0);
    lastAttackTime = world().time().time();  // a hit restarts the attack interval
    if ((enemyState == UNITSTATE::GROUNDHIT || lying) && !d.isGroundAttack) return traceHit(d, entity(), "ignored", health);

    if (!d.DefenceOverride && inState(defendableStates) && defendChance > static_cast<float>(engine::Random::range(0, 100))) {
        Defend();
        return traceHit(d, entity(), "blocked", health);
    }

    const Vec3 position = transform().position();
    GlobalAudioPlayer::PlaySFXAtPosition(d.hitSFX, position);
    // Without an inflictor (a trap, a strike from nowhere) the spark shows at the enemy's own height.
    const float baseHeight = d.inflictor ? d.inflictor->transform().position().y : position.y;
    ShowHitEffectAtPosition({position.x, baseHeight + d.collHeight, position.z});
    CamShake::shakeMain(world(), 0.1f);
    if (d.slowMotionEffect) CamSlowMotionDelay::startOnMain(world(), slowMotionWindowSeconds);

    if (health) {
        const engine::Ref<EnemyActions> self(this);
        health->SubstractHealth(d.damage);
        if (!self) return;
        if (health->CurrentHp == 0) return traceHit(d, entity(), "kill", health);  // the death takes over
    }

    if (lying) {
        stopAllSequences();
        setEnemyState(UNITSTATE::GROUNDHIT);
        startSequence(GroundHit());
        return traceHit(d, entity(), "hit", health);
    }
    // A blow with no inflictor keeps the enemy's facing: there is no one to turn to.
    if (d.inflictor) TurnToDir(facingTowards(*d.inflictor, entity()));
    if (d.knockDown) {
        startSequence(KnockDownSequence(d.inflictor));
        return traceHit(d, entity(), "knockdown", health);
    }
    if (animator) animator->SetAnimatorTrigger(engine::Random::range(1, 3) == 1 ? en::params::Hit1 : en::params::Hit2);
    setEnemyState(UNITSTATE::HIT);
    LookAtTarget(d.inflictor.get());
    if (enemyTactic != ENEMYTACTIC::ENGAGE) EnemyManager::setAgressive(&entity());
    invoke(messages::Ready, hitRecoveryTime);
    traceHit(d, entity(), "hit", health);
}

void EnemyActions::Defend() {
    setEnemyState(UNITSTATE::DEFEND);
    if (animator) {
        animator->ShowDefendEffect();
        animator->SetAnimatorTrigger(en::params::Defend);
    }
    GlobalAudioPlayer::PlaySFX(en::sounds::DefendHit);
    if (animator) animator->SetDirection(currentDirection);
}

void EnemyActions::ShowHitEffectAtPosition(Vec3 pos) { world().spawn(en::HitEffect, pos, engine::Quat::identity()); }

engine::Sequence EnemyActions::KnockDownSequence(engine::Ref<engine::Entity> inflictor) {
    setEnemyState(UNITSTATE::KNOCKDOWN);
    co_await engine::next_physics_step();

    const DIRECTION dir = inflictor ? facingTowards(*inflictor, entity()) : DIRECTION::Left;
    currentDirection = dir;
    if (animator) {
        animator->SetDirection(dir);
        animator->SetAnimatorTrigger(en::params::KnockDown_Up);
    }
    TurnToDir(dir);

    // Launch, rise and fall each wait for the body, but never longer than a few seconds.
    const auto stageEnd = [this] { return world().time().time() + maxKnockdownStageWait; };
    for (float end = stageEnd(); IsGrounded() && world().time().time() < end;) {
        setVelocity({KnockbackForce * -facingSign(dir), KnockdownUpForce, 0});  // away from the inflictor
        co_await engine::next_physics_step();
    }
    for (float end = stageEnd(); bodyVelocity().y >= 0 && world().time().time() < end;)
        co_await engine::next_physics_step();
    if (animator) animator->SetAnimatorTrigger(en::params::KnockDown_Down);
    for (float end = stageEnd(); !IsGrounded() && world().time().time() < end;) co_await engine::next_physics_step();

    if (animator) animator->SetAnimatorTrigger(en::params::KnockDown_End);
    GlobalAudioPlayer::PlaySFXAtPosition(en::sounds::Drop, transform().position());
    if (animator) {
        animator->SetAnimatorFloat(params::MovementSpeed, 0);
        animator->ShowDustEffectLand();
    }
    setEnemyState(UNITSTATE::KNOCKDOWNGROUNDED);
    Move({}, 0);
    CamShake::shakeMain(world(), 0.3f);
    if (animator) animator->ShowDustEffectLand();

    // The sideways slide dies out in about half a second.
    const Vec3 from = bodyVelocity();
    for (float t = 0; t < 1;) {
        const float vy = bodyVelocity().y;
        setVelocity(Vec3::lerp({from.x, vy + gravityStep(), from.z}, {0, vy, 0}, t));
        t += world().time().deltaTime() * 2.0f;
        co_await engine::next_physics_step();
    }
    Move({}, 0);
    co_await engine::wait_seconds(KnockdownTimeout);

    setEnemyState(UNITSTATE::STANDUP);
    if (animator) animator->SetAnimatorTrigger(en::params::StandUp);
    invoke(messages::Ready, standUpTime);
}

engine::Sequence EnemyActions::GroundHit() {
    cancelInvokes();
    GlobalAudioPlayer::PlaySFXAtPosition(en::sounds::EnemyGroundPunchHit, transform().position());
    if (animator) animator->SetAnimatorTrigger(en::params::GroundHit);
    co_await engine::wait_seconds(KnockdownTimeout);
    if (!isDead && animator) animator->SetAnimatorTrigger(en::params::StandUp);
    invoke(messages::Ready, standUpTime);
}

}  // namespace game
