// The weapon side of the player's combat: items in reach, picking a weapon up, swinging it and breaking
// it once it is worn out.
#include "engine/core/Trace.h"
#include "engine/world/World.h"
#include "game/audio/GlobalAudioPlayer.h"
#include "game/core/Names.h"
#include "game/core/UnitAnimator.h"
#include "game/player/PlayerCombat.h"
#include "game/player/WeaponNames.h"

namespace game {

namespace {
// The pick-up move: the item changes hands this far into it, and the move ends a little later.
constexpr float pickupHandOverSeconds = 0.2f;
constexpr float pickupMoveSeconds = 0.3f;
}  // namespace

// ---- reach ----

void PlayerCombat::ItemInRange(engine::Entity* item) { itemInRange = item; }

void PlayerCombat::ItemOutOfRange(engine::Entity* item) {
    if (itemInRange.get() == item) itemInRange = nullptr;
}

// ---- picking up ----

void PlayerCombat::interactWithItem() {
    if (!itemInRange) return;
    if (animator) animator->SetAnimatorTrigger(weapon_params::Pickup);
    setState(UNITSTATE::PICKUPITEM);
    SetVelocity({0, 0, 0});
    invoke(messages::Ready, pickupMoveSeconds);
    invoke(weapon_messages::pickupItem, pickupHandOverSeconds);
}

void PlayerCombat::pickupItem() {
    // The hand is marked full by the weapon it is given; an item that went out of reach gives nothing, and
    // the swap control stays usable.
    if (itemInRange) itemInRange->sendMessage(weapon_messages::OnPickup, engine::Ref<engine::Entity>(&entity()));
}

void PlayerCombat::equipWeapon(const Weapon& weapon) {
    if (currentWeapon && currentWeapon->handModelCopy) currentWeapon->handModelCopy->destroy();
    pickedUpItemInHand = true;
    currentWeapon = weapon;
    currentWeapon->damageObject.inflictor = &entity();
    if (currentWeapon->playerHandModel && weaponBone)
        currentWeapon->handModelCopy = world().spawn(currentWeapon->playerHandModel.name, weaponBone.get());
    engine::trace::event("weapon", {{"unit", entity().name()},
                                    {"weapon", currentWeapon->weaponName},
                                    {"change", "equipped"},
                                    {"timesToUse", std::int64_t{currentWeapon->timesToUse}}});
}

Weapon* PlayerCombat::GetCurrentWeapon() { return currentWeapon ? &*currentWeapon : nullptr; }

// ---- swinging ----

void PlayerCombat::useCurrentWeapon() {
    if (!currentWeapon) return;
    pickedUpItemInHand = false;
    Weapon& weapon = *currentWeapon;
    DamageObject& swing = weapon.damageObject;
    doAttack(swing, UNITSTATE::USEWEAPON, INPUTACTION::WEAPONATTACK);
    playAtChest(weapon.useSound);
    if (weapon.degenerateType == DEGENERATETYPE::DEGENERATEONUSE) {
        weapon.useWeapon();
        if (weapon.timesToUse == 0) destroyCurrentWeapon(swing.duration);
    } else if (weapon.timesToUse == 1) {
        destroyCurrentWeapon(swing.duration);
    }
}

void PlayerCombat::weaponHitSomething() {
    if (currentWeapon && lastAttack == &currentWeapon->damageObject) currentWeapon->onHitSomething();
}

// ---- breaking ----

void PlayerCombat::destroyCurrentWeapon(float delay) {
    startSequence(weapon_messages::destroyCurrentWeapon, breakCurrentWeapon(delay));
}

engine::Sequence PlayerCombat::breakCurrentWeapon(float delay) {
    co_await engine::wait_seconds(delay);
    if (!currentWeapon) co_return;
    Weapon& weapon = *currentWeapon;
    // A weapon worn on hits already sounded its break on its last hit.
    if (weapon.degenerateType == DEGENERATETYPE::DEGENERATEONUSE) playAtChest(weapon.breakSound);
    weapon.BreakWeapon(world());
    if (weapon.handModelCopy) weapon.handModelCopy->destroy();
    engine::trace::event("weapon", {{"unit", entity().name()},
                                    {"weapon", weapon.weaponName},
                                    {"change", "broken"},
                                    {"timesToUse", std::int64_t{weapon.timesToUse}}});
    // The record of the swing goes with the weapon.
    if (lastAttack == &weapon.damageObject) lastAttack = nullptr;
    currentWeapon.reset();
}

}  // namespace game
