// The receiving side of the player's combat: blocks, hit reactions, the knockdown, death and the lost level.
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Trace.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Widgets.h"
#include "engine/world/World.h"
#include "game/audio/GlobalAudioPlayer.h"
#include "game/core/GameTimeScale.h"
#include "game/core/HealthBar.h"
#include "game/core/HealthSystem.h"
#include "game/core/Names.h"
#include "game/core/UnitAnimator.h"
#include "game/enemies/EnemyActions.h"
#include "game/enemies/EnemyManager.h"
#include "game/enemies/GameManager.h"
#include "game/level/CamShake.h"
#include "game/meta/UIManager.h"
#include "game/player/PlayerCombat.h"
#include "game/player/PlayerMovement.h"

namespace game {

using engine::Vec3;

namespace {
// However the physics goes, no phase of a knockdown holds the player longer than this.
constexpr float maxKnockdownPhaseSeconds = 3.0f;
}  // namespace

// ---- the defend hold ----

void PlayerCombat::Defend(bool defend) {
    if (animator) animator->SetAnimatorBool(params::Defend, defend);
    if (defend) {
        SetVelocity({0, 0, 0});
        setState(UNITSTATE::DEFEND);
    } else if (state() == UNITSTATE::DEFEND) {
        // Only a released block returns to IDLE: a walking unit keeps walking instead of flickering
        // between WALK and IDLE every frame.
        setState(UNITSTATE::IDLE);
    }
}

// ---- taking a hit ----

void PlayerCombat::Hit(const DamageObject& d) {
    GameTimeScale::set(world(), 1.0f);  // any slow motion ends
    if (engine::Entity* gui = world().findWithTag(tags::Ingamegui)) gui->sendMessage(messages::setActiveIngamePanel);
    Show_JoyPad();
    deactivateTrail();
    const float now = world().time().time();
    // With the last hit at 5.0 s and hitThreshold 0.25, a hit at 5.2 is ignored and one at 5.25
    // counts. Blocked hits do not move LastHitTime, so they start no such pause.
    if (can_not_get_hit || now < LastHitTime + hitThreshold || !inStates(HitableStates)) {
        traceHit(d, "ignored");
        return;
    }
    // Left pending, Ready would cut the hit recovery or the knockdown short by setting IDLE.
    cancelInvokes();  // the pending end of a move
    CamShake::shakeMain(world(), 0.8f);

    // A hit without an inflictor counts as one from behind: it is blocked only with
    // blockAttacksFromBehind.
    const bool facesInflictor = d.inflictor && isFacingTarget(*d.inflictor);
    if (state() == UNITSTATE::DEFEND && !d.DefenceOverride && (facesInflictor || blockAttacksFromBehind)) {
        Defend(d);
        traceHit(d, "blocked");
        return;
    }

    if (animator) animator->SetAnimatorBool(params::Defend, false);
    // The counter measures from the previous LastHitTime, so it has to run before the new time is
    // written.
    UpdateHitCounter();
    LastHitTime = now;
    if (animator) animator->ShowHitEffect();

    if (HealthSystem* health = getComponent<HealthSystem>()) {
        // The health call may run code that destroys this component, so a Ref is taken first and
        // no member is touched if it has gone.
        const engine::Ref<PlayerCombat> self(this);
        health->SubstractHealth(d.damage);
        if (!self) return;
        if (health->isDead()) {
            traceHit(d, "kill");  // "Death" does the rest
            return;
        }
    }

    // Three separate causes: enough hits in a row, a hit in the air, or a record that demands it.
    // With knockdownHitCount 3 the third quick hit topples the player, and the count then starts
    // over.
    const bool knockDown = hitKnockDownCount >= knockdownHitCount || !IsGrounded() || d.knockDown;
    if (knockDown && state() != UNITSTATE::KNOCKDOWN) {
        hitKnockDownCount = 0;
        stopSequence(messages::KnockDownSequence);
        startSequence(messages::KnockDownSequence, KnockDownSequence(d.inflictor));
        playAtChest(d.hitSFX);
        playAtChest(knockdownVoiceSFX);
        traceHit(d, "knockdown");
        return;
    }

    if (animator) {
        animator->SetAnimatorTrigger(engine::Random::range(0, 2) == 0 ? params::Hit1 : params::Hit2);
        animator->AddForce(-1.5f);
    }
    SetVelocity({0, 0, 0});
    setState(UNITSTATE::HIT);
    playAtChest(d.hitSFX);
    playAtChest(hitVoiceSFX);
    invoke(messages::Ready, hitRecoveryTime);
    traceHit(d, "hit");
}

// Feedback only: neither health nor state changes, so the player goes on blocking. The push
// changes sign with the facing, and a missing inflictor counts as behind.
void PlayerCombat::Defend(const DamageObject& d) {
    if (animator) {
        animator->ShowDefendEffect();
        animator->AddForce(d.inflictor && isFacingTarget(*d.inflictor) ? -hitKnockBackForce : hitKnockBackForce);
    }
    playAtChest(defenceHitSFX);
}

void PlayerCombat::UpdateHitCounter() {
    const float now = world().time().time();
    // The gap is taken from the previous counted hit, not from the first of the series. With a
    // reset time of 2 s, hits at 10, 11.5 and 14 count 1, 2 and 1 again.
    hitKnockDownCount = now - LastHitTime < static_cast<float>(hitKnockDownResetTime) ? hitKnockDownCount + 1 : 1;
    LastHitTime = now;
}

void PlayerCombat::playAtChest(const std::string& sound) {
    if (!sound.empty()) GlobalAudioPlayer::PlaySFXAtPosition(sound, transform().position() + Vec3::up());
}

void PlayerCombat::traceHit(const DamageObject& d, std::string_view result) {
    if (!engine::trace::isOpen()) return;
    const HealthSystem* health = getComponent<HealthSystem>();
    // A unit without a HealthSystem is traced with a null hp, which stays distinct from 0. Where a
    // hit costs health, it is traced after the loss, so the value is what remains.
    const engine::trace::Value hp = health ? engine::trace::Value{std::int64_t{health->CurrentHp}} : nullptr;
    engine::trace::event("hit", {{"attacker", d.inflictor ? std::string_view(d.inflictor->name()) : std::string_view()},
                                 {"target", entity().name()},
                                 {"damage", std::int64_t{d.damage}},
                                 {"result", result},
                                 {"hp", hp}});
}

// ---- the knockdown ----

bool PlayerCombat::IsGrounded() {
    // The ray starts at the capsule's centre and reaches its half height plus 0.1: with a half
    // height of 0.9 it is 1.0 long, so feet up to 0.1 above the floor still count as grounded.
    // Only the Environment layer gives footing.
    const auto* capsule = getComponent<engine::CapsuleCollider>();
    const Vec3 origin = transform().position() + (capsule ? capsule->center : Vec3{});
    const float reach = (capsule ? capsule->bounds().extents.y : 0.0f) + 0.1f;
    return engine::PhysicsWorld::of(world())
        .raycast(origin, Vec3{0, -1, 0}, reach, engine::LayerMask::of(engine::Layers::Environment))
        .has_value();
}

// The caller owns the counter and clears it for each phase. With physics steps of 1/64 s the cap
// is 192: call 192 still returns true, call 193 logs the warning and lets the sequence move on.
bool PlayerCombat::phaseGoesOn(int& steps, std::string_view phase) {
    const int cap = static_cast<int>(std::ceil(maxKnockdownPhaseSeconds / world().time().fixedDeltaTime()));
    if (++steps <= cap) return true;
    engine::log::warning("knockdown of " + entity().name() + " stopped waiting " + std::string(phase) + " after " +
                         std::to_string(cap) + " physics steps");
    return false;
}

// The inflictor arrives as a Ref by value because the sequence outlives the call that started it,
// and the attacker may be gone by the next step. The sequence sets STANDUP and IDLE itself at its
// end; no Ready is scheduled for it.
engine::Sequence PlayerCombat::KnockDownSequence(engine::Ref<engine::Entity> inflictor) {
    setState(UNITSTATE::KNOCKDOWN);
    if (animator) animator->stopAllSequences();
    co_await engine::next_physics_step();

    // Face the inflictor; the launch goes the other way.
    const float px = transform().position().x;
    const DIRECTION dir = inflictor && inflictor->transform().position().x > px ? DIRECTION::Left : DIRECTION::Right;
    const float d = static_cast<float>(static_cast<int>(dir));
    currentDirection = dir;
    TurnToDir(dir);
    if (auto* movement = getComponent<PlayerMovement>()) {
        movement->CancelJump();
        movement->SetDirection(dir);
    }
    if (animator) animator->SetAnimatorTrigger(params::KnockDown_Up);

    int steps = 0;
    // The ground test comes first, so steps are counted only while the wait is needed. The
    // velocity is set anew each step until the ray loses the floor, so that contact with it cannot
    // use up the push.
    while (IsGrounded() && phaseGoesOn(steps, "to leave the ground")) {
        SetVelocity({KnockbackForce * -d, KnockdownUpForce, 0});
        co_await engine::next_physics_step();
    }
    steps = 0;
    while (rb && rb->velocity().y >= 0 && phaseGoesOn(steps, "while rising")) co_await engine::next_physics_step();
    if (animator) animator->SetAnimatorTrigger(params::KnockDown_Down);
    steps = 0;
    while (!IsGrounded() && phaseGoesOn(steps, "while falling")) co_await engine::next_physics_step();

    if (animator) {
        animator->SetAnimatorTrigger(params::KnockDown_End);
        animator->ShowDustEffectLand();
    }
    CamShake::shakeMain(world(), 0.5f);
    GlobalAudioPlayer::PlaySFXAtPosition("Drop", transform().position());

    // The slide comes to a stop within half a second.
    const Vec3 v0 = rb ? rb->velocity() : Vec3{};
    const float gravityStep = engine::PhysicsWorld::of(world()).gravity().y * world().time().fixedDeltaTime();
    for (float t = 0; t < 1; t += world().time().deltaTime() * 2) {
        const float vy = rb ? rb->velocity().y : 0.0f;
        // The sideways speed fades in a straight line: at t 0.5, half of v0.x and v0.z is left.
        // The vertical speed is read afresh each frame, so a fall goes on instead of being held at
        // its first value.
        SetVelocity(Vec3::lerp({v0.x, vy + gravityStep, v0.z}, {0, vy, 0}, t));
        co_await engine::next_frame();
    }
    SetVelocity({0, 0, 0});
    co_await engine::wait_seconds(KnockdownTimeout);

    if (animator) animator->SetAnimatorTrigger(params::StandUp);
    setState(UNITSTATE::STANDUP);
    co_await engine::wait_seconds(KnockdownStandUpTime);
    setState(UNITSTATE::IDLE);
}

// ---- death and the lost level ----

void PlayerCombat::Death() {
    // A second call does nothing, so the loss is not scheduled twice through here. The flag goes
    // up before the rest and shuts out attack input and hit tests.
    if (isDead) return;
    isDead = true;
    SetVelocity({0, 0, 0});
    playAtChest(DeathVoiceSFX);
    if (animator) animator->SetAnimatorBool(params::Death, true);
    EnemyManager::DisableAllEnemyAIs();
    engine::trace::event("death", {{"unit", entity().name()}});
    levelfail();
}

void PlayerCombat::levelfail() { startSequence(messages::levelfail, loseLevelLater()); }

engine::Sequence PlayerCombat::loseLevelLater() {
    co_await engine::wait_seconds(1.5f);
    make_game_fail();
}

void PlayerCombat::make_game_fail() {
    if (!game_manager_script) {
        // A scene without the game manager (a test scene, a showcase) cannot end: say so where it shows.
        engine::log::warning("the level is lost, but no game manager on the entity tagged \"Ingamegui\" ends it");
        return;
    }
    game_manager_script->is_game_status = false;
    game_manager_script->call_game_end();
}

void PlayerCombat::Show_Level_Fail_Panel() {
    // This also drops a loss still waiting in loseLevelLater, so that one does not end the game a
    // second time after the call below.
    stopAllSequences();
    if (animator) animator->stopAllSequences();
    cancelInvokes();
    EnemyManager::PlayerHasDied();
    make_game_fail();
}

void PlayerCombat::Give_Paid_Life() { startSequence(GiveNewPaidLife()); }

engine::Sequence PlayerCombat::GiveNewPaidLife() {
    co_await engine::wait_seconds(1.0f);
    // The tagged bar is shown by the player's HealthBar on it or on the panel that holds it.
    if (engine::Entity* bar = world().findWithTag(tags::PlayerHealthBar))
        if (auto* healthBar = bar->getComponentInParent<HealthBar>(); healthBar && healthBar->player_image_bar_to_fill)
            healthBar->player_image_bar_to_fill->setFill(1.0f);
    entity().destroy();
}

void PlayerCombat::ReStartLevel() { startSequence(restartLevel()); }

engine::Sequence PlayerCombat::restartLevel() {
    co_await engine::wait_seconds(2.0f);
    const engine::Ref<UIManager> ui(world().findComponent<UIManager>());
    if (!ui) co_return;
    if (ui->UI_fader) ui->UI_fader->Fade(UIFader::FADE::FadeOut, 1.3f, 0.0f);
    // The same 1.3 that Fade was given, so the screens are swapped only once the fade is through;
    // change both together. The interface may go away meanwhile, hence the second test of the Ref.
    co_await engine::wait_seconds(1.3f);
    if (!ui) co_return;
    ui->DisableAllScreens();
    ui->ShowMenu("GameOver");
}

void PlayerCombat::Decide_Player_Behaviour() {
    const engine::Entity* first = world().findWithTag(tags::Enemy);
    const auto* actions = first ? first->getComponent<EnemyActions>() : nullptr;
    // Both sides need a second move to compare; without one there is nothing to decide.
    if (!actions || PunchCombo.size() < 2 || actions->AttackList.size() < 2) return;
    // Index 1 is the second move of each list. With damage 5 against 8 the player stops hitting;
    // equal damage changes nothing. The flag silences CheckForHit, while the jump kick's own
    // sequence does not read it.
    if (PunchCombo[1].damage < actions->AttackList[1].damage) {
        engine::log::info("STOP HITTING");
        stop_Hitting = true;
    }
}

}  // namespace game
