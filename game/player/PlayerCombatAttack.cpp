// The attack side of the player's combat: combat input to moves, the combo chains, and the hit tests that
// hand the current attack record to whatever the move's hit box finds.
#include <algorithm>

#include "engine/core/Borrowed.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Trace.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/world/World.h"
#include "game/core/Names.h"
#include "game/core/UnitAnimator.h"
#include "game/enemies/EnemyActions.h"
#include "game/enemies/EnemyManager.h"
#include "game/level/CamShake.h"
#include "game/player/PlayerCombat.h"

namespace game {

using engine::Vec3;

namespace {

IDamagable<DamageObject>* damageReceiver(engine::Entity& e) { return e.getComponent<IDamagable<DamageObject>>(); }

// Gives -1 for an empty chain. The size becomes signed before the subtraction, as an unsigned zero
// minus one would wrap to a huge index.
int lastIndex(const std::vector<DamageObject>& chain) { return static_cast<int>(chain.size()) - 1; }

}  // namespace

void PlayerCombat::MovementInputEvent(engine::Vec2 v) {
    if (v.x != 0) currentDirection = facingFromInput(v.x, currentDirection);
}

// ---- dispatch ----

void PlayerCombat::CombatInputEvent(INPUTACTION action) {
    // A press outside AttackStates is dropped, not remembered. Presses are queued only during a
    // punch or kick, through the continue flags set below.
    if (!inStates(AttackStates) || isDead) return;
    const UNITSTATE s = state();

    if (action == INPUTACTION::PUNCH) {
        // An item in reach or a weapon in the hand takes the punch on the ground: the weapon swings, or the
        // item is picked up. In the air the punch is the jump kick.
        if (isGrounded && (itemInRange || currentWeapon)) {
            if (currentWeapon) {
                useCurrentWeapon();
            } else {
                interactWithItem();
            }
            return;
        }
        // With a downed enemy in reach this returns even when the ground punch has no trigger: no
        // standing punch replaces it.
        if (s != UNITSTATE::PUNCH && isGrounded && NearbyEnemyDown()) {
            if (!GroundPunchData.animTrigger.empty()) doAttack(GroundPunchData, UNITSTATE::GROUNDPUNCH, INPUTACTION::PUNCH);
            return;
        }
    }
    // From -1 the next advance gives 0 both inside and outside the combo window, so a changed
    // button starts its chain at the first move.
    if (resetComboChainOnChangeCombo && action != lastAttackInput) attackNum = -1;

    switch (action) {
        case INPUTACTION::PUNCH:
            // A press from another state starts a move at once; a press during a punch only raises
            // a flag, which Ready turns into the next move when this one ends. The last move takes
            // no further press: in a chain of three, attackNum 2 is not below lastIndex 2.
            if (s != UNITSTATE::PUNCH && s != UNITSTATE::KICK && isGrounded) {
                startChainMove(PunchCombo, continuePunchCombo, UNITSTATE::PUNCH, INPUTACTION::PUNCH);
            } else if (s == UNITSTATE::PUNCH && !continuePunchCombo && isGrounded && attackNum < lastIndex(PunchCombo)) {
                continuePunchCombo = true;
                continueKickCombo = false;
            } else if (!isGrounded) {
                JumpKick();
            }
            break;
        case INPUTACTION::KICK:
            // The order matters: the air first, then a downed enemy, then a standing kick. Unlike
            // the ground punch, the ground kick can also break into a running punch, because only
            // KICK is excluded there.
            if (!isGrounded) {
                JumpKick();
            } else if (s != UNITSTATE::KICK && NearbyEnemyDown()) {
                if (!GroundKickData.animTrigger.empty()) doAttack(GroundKickData, UNITSTATE::GROUNDKICK, INPUTACTION::KICK);
            } else if (s != UNITSTATE::KICK && s != UNITSTATE::PUNCH) {
                startChainMove(KickCombo, continueKickCombo, UNITSTATE::KICK, INPUTACTION::KICK);
            } else if (s == UNITSTATE::KICK && !continueKickCombo && attackNum < lastIndex(KickCombo)) {
                continueKickCombo = true;
                continuePunchCombo = false;
            }
            break;
        case INPUTACTION::SWORDATTACK:
            SwordPress();
            break;
        case INPUTACTION::FLYINGKICK:
        case INPUTACTION::MAGIC:
        case INPUTACTION::HURRICANE:
        case INPUTACTION::SWORDACTION:
        case INPUTACTION::SUPERSONICATTACK:
            SpecialMove(action);
            break;
        case INPUTACTION::JUMP:
        case INPUTACTION::DEFEND:
        case INPUTACTION::WEAPONATTACK:
        case INPUTACTION::NONE:
            break;
    }
}

// Sword moves share the PUNCH state, so a sword press during a bare punch is queued too, and Ready
// tells them apart by the flag alone. SwordAttack supplies the opening move, SwordCombo the
// follow-ups and the limit for queuing.
void PlayerCombat::SwordPress() {
    const UNITSTATE s = state();
    if (s != UNITSTATE::PUNCH && s != UNITSTATE::KICK && isGrounded) {
        if (SwordAttack.empty()) {
            // A fresh sword press picks one of these at random; with none there is nothing to pick.
            if (!loggedEmptySwordAttack_) engine::log::warning("no SwordAttack moves on " + entity().name());
            loggedEmptySwordAttack_ = true;
            return;
        }
        // The index must be settled before doAttack, which overwrites the attack time the combo
        // window is measured from.
        advanceChain(SwordCombo, continueSwordCombo);
        const int r = engine::Random::range(0, static_cast<int>(SwordAttack.size()));
        if (DamageObject* d = playable(SwordAttack, r)) doAttack(*d, UNITSTATE::PUNCH, INPUTACTION::SWORDATTACK);
    } else if (s == UNITSTATE::PUNCH && !continueSwordCombo && isGrounded && attackNum < lastIndex(SwordCombo)) {
        continueSwordCombo = true;
        continuePunchCombo = continueKickCombo = false;
    }
}

void PlayerCombat::JumpKick() {
    if (JumpKickData.animTrigger.empty()) return;
    doAttack(JumpKickData, UNITSTATE::JUMPKICK, INPUTACTION::KICK);
    // Each run of the sequence keeps its own list of entities already hit, so a leftover run
    // beside the new one could strike the same target twice.
    stopSequence(messages::JumpKickInProgress);
    startSequence(messages::JumpKickInProgress, JumpKickInProgress());
}

// ---- chains ----

DamageObject* PlayerCombat::playable(std::vector<DamageObject>& chain, int index) {
    // Null covers both an index outside the chain and a record without a trigger; callers then
    // play no move. The pointer leads into the vector itself and doAttack keeps it, so the chain
    // must not be resized while that attack is current.
    if (index < 0 || index > lastIndex(chain)) return nullptr;
    DamageObject& d = chain[static_cast<std::size_t>(index)];
    return d.animTrigger.empty() ? nullptr : &d;
}

// Picks the index for a fresh press. With a move begun at 10.0 s, duration 0.5 and comboResetTime
// 0.25, a press at 10.6 raises attackNum from 0 to 1, while one at 10.75 is too late and gives 0.
// A finished chain also wraps to 0.
void PlayerCombat::advanceChain(const std::vector<DamageObject>& chain, bool continueFlag) {
    // The window belongs to the last move of any chain, so chains can run into each other.
    const bool inWindow =
        lastAttack && world().time().time() < lastAttackTime + lastAttack->duration + lastAttack->comboResetTime;
    attackNum = inWindow && !continueFlag && attackNum < lastIndex(chain) ? attackNum + 1 : 0;
}

void PlayerCombat::startChainMove(std::vector<DamageObject>& chain, bool continueFlag, UNITSTATE s, INPUTACTION input) {
    advanceChain(chain, continueFlag);
    if (DamageObject* d = playable(chain, attackNum)) doAttack(*d, s, input);
}

// No clock is read here, since Ready calls this as the move ends. A chain of three runs 0, 1, 2
// and then 0 again.
void PlayerCombat::continueChain(std::vector<DamageObject>& chain, UNITSTATE s, INPUTACTION input) {
    attackNum = attackNum < lastIndex(chain) ? attackNum + 1 : 0;
    if (DamageObject* d = playable(chain, attackNum)) doAttack(*d, s, input);
}

// The last parameter only changes the name in the trace: special moves run as PUNCH for the combo
// logic yet are logged under their own button.
void PlayerCombat::doAttack(DamageObject& d, UNITSTATE s, INPUTACTION inputAction, INPUTACTION tracedAs) {
    if (animator) animator->SetAnimatorTrigger(engine::Name(d.animTrigger));
    setState(s);
    lastAttack = &d;
    d.inflictor = &entity();
    lastAttackTime = world().time().time();
    lastAttackInput = inputAction;
    // The facing is frozen here, so the impact frame strikes where the move was aimed even if
    // input turns the player meanwhile.
    lastAttackDirection = currentDirection;
    TurnToDir(currentDirection);
    SetVelocity({0, 0, 0});
    // A jump kick lasts until the landing; every other move ends after its duration (a hit cancels it).
    if (s != UNITSTATE::JUMPKICK) invoke(messages::Ready, d.duration);
    engine::trace::event("attack", {{"unit", entity().name()},
                                    {"input", inputActionName(tracedAs == INPUTACTION::NONE ? inputAction : tracedAs)},
                                    {"trigger", d.animTrigger},
                                    {"index", std::int64_t{attackNum}},
                                    {"damage", std::int64_t{d.damage}}});
}

// Ends an attack's duration and also a hit recovery. At most one follow-up is played, looked for
// in the order punch, sword, kick; with none the player is idle again.
void PlayerCombat::Ready() {
    if (comboContinueOnHit && !targetHit) {
        // A whiff ends every chain: the next press starts at index 0, whatever the clock reads.
        continuePunchCombo = continueKickCombo = continueSwordCombo = false;
        // Without a lastAttack, advanceChain finds no open window and CheckForHit does nothing.
        lastAttack = nullptr;
    }
    if (continuePunchCombo) {
        // The flags fall before the next move starts, so that a press during it can queue again;
        // left set, the chain would run on by itself.
        continuePunchCombo = continueKickCombo = false;
        continueChain(PunchCombo, UNITSTATE::PUNCH, INPUTACTION::PUNCH);
    } else if (continueSwordCombo) {
        continuePunchCombo = continueKickCombo = continueSwordCombo = false;
        continueChain(SwordCombo, UNITSTATE::PUNCH, INPUTACTION::SWORDATTACK);
    } else if (continueKickCombo) {
        continuePunchCombo = continueKickCombo = false;
        continueChain(KickCombo, UNITSTATE::KICK, INPUTACTION::KICK);
    } else {
        setState(UNITSTATE::IDLE);
    }
}

// ---- hit tests ----

void PlayerCombat::CheckForHit() {
    // A dead player's queued impact frame lands nothing. A jump kick's hits are its sequence's, once per
    // entity; the impact frame of its clip adds none.
    if (stop_Hitting || isDead || !lastAttack || state() == UNITSTATE::JUMPKICK) return;
    const engine::Bounds box = lastAttack->hitBox(transform().position(), lastAttackDirection, hitZRange);
    engine::Borrowed<engine::Collider*> shapes(spareHitShapes_);
    engine::PhysicsWorld::of(world()).overlapBox(box.center, box.extents, engine::Quat::identity(), HitLayerMask, *shapes);
    bool foundTarget = false;
    for (engine::Collider* shape : *shapes)
        if (IDamagable<DamageObject>* receiver = damageReceiver(shape->entity())) {
            receiver->Hit(*lastAttack);
            foundTarget = targetHit = true;
        }
    // Scenery on the hit layers without a receiver leaves the last result standing.
    if (shapes->empty()) targetHit = false;
    if (foundTarget) weaponHitSomething();
}

engine::Sequence PlayerCombat::JumpKickInProgress() {
    if (animator) animator->SetAnimatorBool(params::JumpKickActive, true);
    std::vector<engine::Ref<engine::Entity>> alreadyHit;
    co_await engine::wait_seconds(0.1f);
    while (state() == UNITSTATE::JUMPKICK && !isDead) {
        if (lastAttack) {
            // The box is rebuilt each frame from the present position and facing, so it travels
            // with the flight, unlike the fixed direction in CheckForHit.
            const engine::Bounds box = lastAttack->hitBox(transform().position(), currentDirection, hitZRange);
            engine::Borrowed<engine::Collider*> shapes(spareHitShapes_);
            engine::PhysicsWorld::of(world()).overlapBox(box.center, box.extents, engine::Quat::identity(), HitLayerMask, *shapes);
            for (engine::Collider* shape : *shapes) {
                engine::Entity& target = shape->entity();
                const bool seen = std::any_of(alreadyHit.begin(), alreadyHit.end(),
                                              [&](const engine::Ref<engine::Entity>& e) { return e.get() == &target; });
                if (seen) continue;
                // Noted before the receiver is looked up, so scenery is also examined just once,
                // and an entity with several colliders takes one hit.
                alreadyHit.emplace_back(&target);
                if (IDamagable<DamageObject>* receiver = damageReceiver(target)) {
                    receiver->Hit(*lastAttack);
                    CamShake::shakeMain(world(), 0.8f);
                }
            }
        }
        co_await engine::next_frame();
    }
}

// ---- targets ----

bool PlayerCombat::isFacingTarget(const engine::Entity& g) const {
    // Facing Left means facing larger x here: with the player at 2 and the target at 5, only Left
    // counts. A target at exactly the same x is never faced.
    const float gx = g.transform().position().x, px = transform().position().x;
    return (gx > px && currentDirection == DIRECTION::Left) || (gx < px && currentDirection == DIRECTION::Right);
}

bool PlayerCombat::NearbyEnemyDown() {
    EnemyManager::getActiveEnemies();
    const Vec3 p = transform().position();
    const EnemyActions* nearest = nullptr;
    float nearestDistance = GroundAttackDistance;  // strictly below it
    for (const engine::Ref<engine::Entity>& e : EnemyManager::activeEnemies) {
        if (!e || !isFacingTarget(*e)) continue;
        const float distance = (e->transform().position() - p).length();
        if (distance >= nearestDistance) continue;
        if (const auto* actions = e->getComponent<EnemyActions>()) {
            nearest = actions;
            nearestDistance = distance;
        }
    }
    return nearest && nearest->enemyState == UNITSTATE::KNOCKDOWNGROUNDED;
}

}  // namespace game
