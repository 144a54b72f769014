/*
 * Turns an attack's authored numbers into a box in the world and registers its fields by name. The
 * box is worked out on each call from the position, facing and depth passed in, so one attack
 * object serves both directions and nothing needs refreshing when the attacker moves.
 */
#include "game/core/DamageObject.h"

#include "engine/data/Reflect.h"
#include "engine/object/Entity.h"

namespace game {

// Leaves animTrigger empty and CollSize at 0, so the hit box of an attack built this way has no
// width or height until CollSize is set.
DamageObject::DamageObject(int damage_, engine::Entity* inflictor_)
    : damage(damage_), duration(1.0f), comboResetTime(0.5f), inflictor(inflictor_) {}

engine::Bounds DamageObject::hitBox(engine::Vec3 position, DIRECTION facing, float hitZRange) const {
    // The facing's integer value is the sign of the sideways offset: with collDistance 1.5, a
    // value of 1 puts the centre 1.5 to the right and -1 puts it 1.5 to the left.
    const float d = static_cast<float>(static_cast<int>(facing));
    const engine::Vec3 center = position + engine::Vec3::up() * collHeight + engine::Vec3::right() * (collDistance * d);
    return engine::Bounds(center, {CollSize, CollSize, hitZRange});  // full edge lengths
}

void DamageObject::reflect(engine::TypeBuilder<DamageObject>& t) {
    t.field("animTrigger", &DamageObject::animTrigger)
        .field("damage", &DamageObject::damage, engine::atLeast(0))
        .field("duration", &DamageObject::duration, engine::atLeast(0.0))
        .field("comboResetTime", &DamageObject::comboResetTime, engine::atLeast(0.0))
        .field("hitSFX", &DamageObject::hitSFX)
        .field("knockDown", &DamageObject::knockDown)
        .field("slowMotionEffect", &DamageObject::slowMotionEffect)
        .field("DefenceOverride", &DamageObject::DefenceOverride)
        .field("isGroundAttack", &DamageObject::isGroundAttack)
        .field("CollSize", &DamageObject::CollSize, engine::atLeast(0.0))
        .field("collDistance", &DamageObject::collDistance)
        .field("collHeight", &DamageObject::collHeight)
        .field("inflictor", &DamageObject::inflictor);
}

}  // namespace game
