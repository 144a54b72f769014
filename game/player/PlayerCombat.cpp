/*
 * Connects the player's fighting state to the rest of the game and drives it each frame and
 * physics step. Activation subscribes to the input events, and start-up fills in missing
 * references, the layers and the hitable states. Each frame counts down the super-sonic phase,
 * copies the grounded flag from the animator and updates defending. Velocity travels in two steps:
 * SetVelocity stores it with a flag, and the next physics step hands it to the body once.
 */
#include "game/player/PlayerCombat.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Resets.h"
#include "engine/data/Reflect.h"
#include "engine/physics/Rigidbody.h"
#include "engine/world/World.h"
#include "game/core/Names.h"
#include "game/core/UnitAnimator.h"
#include "game/core/UnitState.h"
#include "game/enemies/EnemyAI.h"
#include "game/enemies/GameManager.h"
#include "game/input/Control_Switcher.h"
#include "game/input/InputManager.h"
#include "game/meta/SavedKeys.h"
#include "game/ui/IngameGui.h"

namespace game {

bool PlayerCombat::stop_Moving = false;
bool PlayerCombat::pickedUpItemInHand = false;

namespace {
// Both flags are static and so outlive any one player; the registered function puts them back to
// false when it runs. The constant exists for its initialiser's side effect, hence maybe_unused.
[[maybe_unused]] const bool registered = engine::resets::add("PlayerCombat", [] {
    PlayerCombat::stop_Moving = false;
    PlayerCombat::pickedUpItemInHand = false;
});
}  // namespace

// Each entry ties a name to a member or method, some with a lower bound, such as a
// knockdownHitCount of at least 1. Working data such as lastAttack, itemInRange and currentWeapon
// is not listed here.
void PlayerCombat::reflect(engine::TypeBuilder<PlayerCombat>& t) {
    t.field("PunchCombo", &PlayerCombat::PunchCombo)
        .field("KickCombo", &PlayerCombat::KickCombo)
        .field("SwordCombo", &PlayerCombat::SwordCombo)
        .field("SwordAttack", &PlayerCombat::SwordAttack)
        .field("JumpKickData", &PlayerCombat::JumpKickData)
        .field("GroundPunchData", &PlayerCombat::GroundPunchData)
        .field("GroundKickData", &PlayerCombat::GroundKickData)
        .field("attackNum", &PlayerCombat::attackNum)
        .field("lastAttackTime", &PlayerCombat::lastAttackTime)
        .field("lastAttackInput", &PlayerCombat::lastAttackInput)
        .field("lastAttackDirection", &PlayerCombat::lastAttackDirection)
        .field("continuePunchCombo", &PlayerCombat::continuePunchCombo)
        .field("continueKickCombo", &PlayerCombat::continueKickCombo)
        .field("continueSwordCombo", &PlayerCombat::continueSwordCombo)
        .field("comboContinueOnHit", &PlayerCombat::comboContinueOnHit)
        .field("resetComboChainOnChangeCombo", &PlayerCombat::resetComboChainOnChangeCombo)
        .field("targetHit", &PlayerCombat::targetHit)
        .field("hitZRange", &PlayerCombat::hitZRange, engine::atLeast(0.0))
        .field("GroundAttackDistance", &PlayerCombat::GroundAttackDistance, engine::atLeast(0.0))
        .field("EnemyLayer", &PlayerCombat::EnemyLayer)
        .field("DestroyableObjectLayer", &PlayerCombat::DestroyableObjectLayer)
        .field("EnvironmentLayer", &PlayerCombat::EnvironmentLayer)
        .field("HitLayerMask", &PlayerCombat::HitLayerMask)
        .field("isGrounded", &PlayerCombat::isGrounded)
        .field("currentDirection", &PlayerCombat::currentDirection)
        .field("fixedVelocity", &PlayerCombat::fixedVelocity)
        .field("updateVelocity", &PlayerCombat::updateVelocity)
        .field("stop_Hitting", &PlayerCombat::stop_Hitting)
        .field("isDead", &PlayerCombat::isDead)
        .field("AttackStates", &PlayerCombat::AttackStates)
        .field("animator", &PlayerCombat::animator)
        .field("playerState", &PlayerCombat::playerState)
        .field("rb", &PlayerCombat::rb)
        .field("inputManager", &PlayerCombat::inputManager)
        .field("Player_Animator", &PlayerCombat::Player_Animator)
        .field("m_Animator", &PlayerCombat::m_Animator)
        .field("Trail", &PlayerCombat::Trail)
        .field("joy_Pad", &PlayerCombat::joy_Pad)
        .field("handle", &PlayerCombat::handle)
        .field("enemy", &PlayerCombat::enemy)
        .field("TUT_StandStill", &PlayerCombat::TUT_StandStill)
        .field("HitableStates", &PlayerCombat::HitableStates)
        .field("DefendStates", &PlayerCombat::DefendStates)
        .field("invulnerableDuringJump", &PlayerCombat::invulnerableDuringJump)
        .field("blockAttacksFromBehind", &PlayerCombat::blockAttacksFromBehind)
        .field("can_not_get_hit", &PlayerCombat::can_not_get_hit)
        .field("hitRecoveryTime", &PlayerCombat::hitRecoveryTime, engine::atLeast(0.0))
        .field("hitThreshold", &PlayerCombat::hitThreshold, engine::atLeast(0.0))
        .field("hitKnockBackForce", &PlayerCombat::hitKnockBackForce)
        .field("knockdownHitCount", &PlayerCombat::knockdownHitCount, engine::atLeast(1))
        .field("hitKnockDownResetTime", &PlayerCombat::hitKnockDownResetTime, engine::atLeast(0))
        .field("hitKnockDownCount", &PlayerCombat::hitKnockDownCount, engine::atLeast(0))
        .field("LastHitTime", &PlayerCombat::LastHitTime)
        .field("KnockbackForce", &PlayerCombat::KnockbackForce)
        .field("KnockdownUpForce", &PlayerCombat::KnockdownUpForce)
        .field("KnockdownTimeout", &PlayerCombat::KnockdownTimeout, engine::atLeast(0.0))
        .field("KnockdownStandUpTime", &PlayerCombat::KnockdownStandUpTime, engine::atLeast(0.0))
        .field("knockdownVoiceSFX", &PlayerCombat::knockdownVoiceSFX)
        .field("hitVoiceSFX", &PlayerCombat::hitVoiceSFX)
        .field("DeathVoiceSFX", &PlayerCombat::DeathVoiceSFX)
        .field("defenceHitSFX", &PlayerCombat::defenceHitSFX)
        .field("weaponBone", &PlayerCombat::weaponBone)
        .method("ItemInRange", &PlayerCombat::ItemInRange)
        .method("ItemOutOfRange", &PlayerCombat::ItemOutOfRange)
        .method("pickupItem", &PlayerCombat::pickupItem)
        .method("destroyCurrentWeapon", &PlayerCombat::destroyCurrentWeapon)
        .method("GiveWeaponToPlayer", &PlayerCombat::GiveWeaponToPlayer)
        .method("Ready", &PlayerCombat::Ready)
        .method("CheckForHit", &PlayerCombat::CheckForHit)
        .method("Death", &PlayerCombat::Death)
        .method("levelfail", &PlayerCombat::levelfail)
        .method("make_game_fail", &PlayerCombat::make_game_fail)
        .method("Show_Level_Fail_Panel", &PlayerCombat::Show_Level_Fail_Panel)
        .method("Give_Paid_Life", &PlayerCombat::Give_Paid_Life)
        .method("ReStartLevel", &PlayerCombat::ReStartLevel)
        .method("Decide_Player_Behaviour", &PlayerCombat::Decide_Player_Behaviour)
        .method("Show_JoyPad", &PlayerCombat::Show_JoyPad)
        .method("Prespawn_Magic", &PlayerCombat::Prespawn_Magic)
        .method("Draw_Magic", &PlayerCombat::Draw_Magic)
        .method("Set_Trail_off", &PlayerCombat::Set_Trail_off)
        .method("ShowSwordTrail", &PlayerCombat::ShowSwordTrail)
        .method("Disable_Trails", &PlayerCombat::Disable_Trails)
        .method("Draw_Sword", &PlayerCombat::Draw_Sword)
        .method("Undraw_Sword", &PlayerCombat::Undraw_Sword)
        .method("undraw", &PlayerCombat::undraw)
        .method("showNinaParticles", &PlayerCombat::showNinaParticles);
    // The special moves' members are declared by their own function, on the same builder, so that
    // they join this type's description.
    reflectSpecials(t);
}

// ---- lifecycle ----

void PlayerCombat::onCreate() {
    // Looked up by tag at creation, replacing whatever the two fields held; code that uses them
    // has to allow for no entity carrying the tag.
    joy_Pad = world().findWithTag(tags::JoyScript);
    handle = world().findWithTag(tags::handle);
}

void PlayerCombat::onActivate() {
    // The events belong to InputManager, not to this object, so each add here needs its matching
    // remove in onDeactivate. Otherwise a deactivated player could go on receiving input.
    InputManager::onCombatInputEvent.add(this, &PlayerCombat::CombatInputEvent);
    InputManager::onInputEvent.add(this, &PlayerCombat::MovementInputEvent);
}

void PlayerCombat::onDeactivate() {
    InputManager::onCombatInputEvent.remove(this, &PlayerCombat::CombatInputEvent);
    InputManager::onInputEvent.remove(this, &PlayerCombat::MovementInputEvent);
}

void PlayerCombat::onStart() {
    Control_Switcher::current_Controles = 1;
    pickedUpItemInHand = false;  // a player that starts holds nothing, whatever the last level's held
    keys::readOrCreate(world().prefs(), keys::First_Punch, 0);
    keys::readOrCreate(world().prefs(), keys::second_enemy_Introduciton, 1);

    can_not_get_hit = false;
    // This animator comes from the Player_Animator entity and is separate from animator, a
    // UnitAnimator found among the children. Without that entity, m_Animator keeps the value it
    // had.
    if (Player_Animator) m_Animator = Player_Animator->getComponent<engine::Animator>();
    enemy = world().findWithTag(tags::Enemy);
    // Both scripts are fetched from the one tagged entity; when it is absent the references stay
    // as they were, so their users must check them.
    if (engine::Entity* gui = world().findWithTag(tags::Ingamegui)) {
        game_manager_script = gui->getComponent<GameManager>();
        ingamegui_script = gui->getComponent<IngameGui>();
    }
    // These four lookups fill only empty references, so one assigned beforehand wins. They come
    // before the error checks, which therefore report only what could not be found either way.
    if (!animator) animator = getComponentInChildren<UnitAnimator>();
    if (!playerState) playerState = getComponent<UnitState>();
    if (!rb) rb = getComponent<engine::Rigidbody>();
    if (!inputManager) inputManager = world().findComponent<InputManager>();

    // Assigned without a condition, so layer values loaded through reflect are overwritten. The
    // mask has to be built after the two layers it reads; the environment layer is not part of it.
    EnemyLayer = engine::Layers::Enemy;
    DestroyableObjectLayer = engine::Layers::DestroyableObject;
    EnvironmentLayer = engine::Layers::Environment;
    HitLayerMask = engine::LayerMask::of(EnemyLayer) | engine::LayerMask::of(DestroyableObjectLayer);

    // A missing part is logged and start-up goes on: the methods below check each of these three
    // references before using it.
    if (!animator) engine::log::error("No player animator found inside " + entity().name());
    if (!playerState) engine::log::error("No playerState component found on " + entity().name());
    if (!rb) engine::log::error("No rigidbody component found on " + entity().name());

    // The default list has ten hitable states without JUMPING and JUMPKICK, so this raises it to
    // twelve. The search keeps a state that is already listed from being added twice. When
    // invulnerableDuringJump is set, the list stays as it came.
    if (!invulnerableDuringJump)
        for (UNITSTATE s : {UNITSTATE::JUMPING, UNITSTATE::JUMPKICK})
            if (std::find(HitableStates.begin(), HitableStates.end(), s) == HitableStates.end()) HitableStates.push_back(s);
}

void PlayerCombat::onFrame() {
    superSonicCountdown();
    // Read before the defend test so that the test uses this frame's value. With no animator the
    // flag keeps its last value, and while that is false the player cannot defend.
    if (animator && animator->animator) isGrounded = animator->animator->getBool(params::isGrounded);
    // The key state is passed on whether down or up, so a release reaches Defend as false. That
    // needs DEFEND itself among DefendStates: without it a defending player would fail this test
    // and the release would not arrive.
    if (!isDead && isGrounded && inStates(DefendStates)) Defend(InputManager::isDefendKeyDown());
    // A trail that is still on goes off once the animator is in either of these states, so it does
    // not last into ordinary movement.
    if (m_Animator && (m_Animator->isInState("Runn") || m_Animator->isInState("walkkk"))) deactivateTrail();
    // Repeated each frame, so enemies that appear later or change tactic are set back to
    // STANDSTILL while the flag holds.
    if (TUT_StandStill)
        for (engine::Entity* e : world().findAllWithTag(tags::Enemy))
            if (auto* ai = e->getComponent<EnemyAI>()) ai->SetEnemyTactic(ENEMYTACTIC::STANDSTILL);
}

void PlayerCombat::onPhysicsStep() {
    // Unlike movement, a pending combat velocity applies in every state: knockdowns move the body.
    if (!updateVelocity) return;
    // A request is applied once, and the flag is cleared even without a body, so an old value is
    // not applied again later. Two SetVelocity calls before one step leave just the second value.
    if (rb) rb->setVelocity(fixedVelocity);
    updateVelocity = false;
}

// ---- small helpers ----

UNITSTATE PlayerCombat::state() const { return playerState ? playerState->currentState() : UNITSTATE::IDLE; }

void PlayerCombat::setState(UNITSTATE s) {
    if (playerState) playerState->SetState(s);
}

// Compares through state(), so a player with no UnitState is treated as IDLE, which the default
// attack, hitable and defend lists all contain.
bool PlayerCombat::inStates(const std::vector<UNITSTATE>& states) const {
    return std::find(states.begin(), states.end(), state()) != states.end();
}

// The flag makes zero a real request: a call with (0, 0, 0) stops the body at the next step,
// whereas no call leaves its velocity alone.
void PlayerCombat::SetVelocity(engine::Vec3 v) {
    fixedVelocity = v;
    updateVelocity = true;
}

void PlayerCombat::TurnToDir(DIRECTION d) {
    if (!isFacing(d)) return;
    // The look vector lies along z with the sign of d flipped, so a direction whose value is 1
    // turns the body toward (0, 0, -1).
    transform().setRotation(engine::Quat::lookRotation({0, 0, -static_cast<float>(static_cast<int>(d))}));
}

void PlayerCombat::deactivateTrail() {
    if (Trail) Trail->setActive(false);
}

}  // namespace game
