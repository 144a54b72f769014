/*
 * Wears a weapon down by uses or hits and leaves its remains in the world when the player's combat
 * breaks it.
 */
#include "game/player/Weapon.h"

#include <algorithm>

#include "engine/data/Reflect.h"
#include "engine/world/World.h"

namespace game {

void Weapon::reflect(engine::TypeBuilder<Weapon>& t) {
    t.field("weaponName", &Weapon::weaponName)
        .field("playerHandModel", &Weapon::playerHandModel)
        .field("WeaponEndState", &Weapon::WeaponEndState)
        .field("timesToUse", &Weapon::timesToUse, engine::within(0, maxTimesToUse))
        .field("degenerateType", &Weapon::degenerateType)
        .field("damageObject", &Weapon::damageObject)
        .field("useSound", &Weapon::useSound)
        .field("breakSound", &Weapon::breakSound);
}

void Weapon::useWeapon() { timesToUse = std::clamp(timesToUse - 1, 0, maxTimesToUse); }

void Weapon::onHitSomething() {
    if (degenerateType == DEGENERATETYPE::DEGENERATEONHIT) useWeapon();
    // Tested after the wear, so the sound is ready one hit early: from 3 uses, the second hit
    // leaves 1 and the third plays breakSound.
    if (timesToUse == 1) damageObject.hitSFX = breakSound;
}

void Weapon::BreakWeapon(engine::World& world) const {
    // The remains take their position from the hand copy, so this must run before that copy is
    // destroyed.
    if (!WeaponEndState || !handModelCopy) return;
    // Upright, so the remains fall to the floor however the hand was turned.
    world.spawn(WeaponEndState.name, handModelCopy->transform().position(), engine::Quat::identity());
}

}  // namespace game
