/*
 * Carries an attack record from the shooter to the enemies a shot passes through. SetDamage stores
 * the record with a fresh roll, onStart sets the shot moving, and onTriggerEnter hands the stored
 * record over, so damage is rolled per SetDamage call and not per hit. Speed and direction are
 * read once, in onStart, so changing them later does not turn the shot.
 */
#include "game/level/Projectile.h"

#include <array>

#include "engine/core/Random.h"
#include "engine/data/Reflect.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/world/World.h"
#include "game/core/Names.h"
#include "game/meta/game_data.h"

namespace game {

namespace {
// Damage of a shot by weapon number (1 to 6): from `least` up to, not including, `beyond`.
struct DamageRange {
    int least, beyond;
};
// Entry 0 belongs to weapon 1, which deals 30 to 40; weapon 6 deals 550 to 649.
constexpr std::array<DamageRange, 6> damageByWeapon{{{30, 41}, {90, 101}, {200, 221}, {300, 321}, {450, 501}, {550, 650}}};
}  // namespace

void Projectile::reflect(engine::TypeBuilder<Projectile>& t) {
    t.field("speed", &Projectile::speed, engine::atLeast(0.0))
        .field("direction", &Projectile::direction)
        .field("destroyOnHit", &Projectile::destroyOnHit)
        .field("EffectOnSpawn", &Projectile::EffectOnSpawn)
        .field("damage_of_bullet", &Projectile::damage_of_bullet);
}

int Projectile::rollDamage(int weapon, int previous) {
    if (weapon == 0) weapon = 1;
    // Weapon 7 has no entry, so the shot keeps its earlier damage, 1 by default, and the array is
    // not read past its end.
    if (weapon < 1 || weapon > static_cast<int>(damageByWeapon.size())) return previous;
    const DamageRange r = damageByWeapon[static_cast<std::size_t>(weapon - 1)];
    return engine::Random::range(r.least, r.beyond);
}

void Projectile::SetDamage(DamageObject d) {
    damage_of_bullet = rollDamage(game_data::Instance(world()).ist_weapon_no(), damage_of_bullet);
    // The roll replaces whatever damage the caller put in the record.
    d.damage = damage_of_bullet;
    damage = std::move(d);
}

void Projectile::onStart() {
    // The enum's number multiplies the speed, so the values given to DIRECTION decide which way
    // and how fast the shot flies.
    if (auto* rb = getComponent<engine::Rigidbody>()) rb->setVelocity({speed * static_cast<float>(static_cast<int>(direction)), 0, 0});
    if (auto* shape = getComponent<engine::Collider>()) shape->setTrigger(true);
    if (EffectOnSpawn) world().spawn(EffectOnSpawn.name, transform().position(), engine::Quat::identity());
}

void Projectile::onTriggerEnter(engine::Collider& other) {
    engine::Entity& target = other.entity();
    if (!target.compareTag(tags::Enemy)) return;
    auto* receiver = target.getComponent<IDamagable<DamageObject>>();
    if (!receiver) return;
    receiver->Hit(damage);
    if (destroyOnHit) entity().destroy();
}

}  // namespace game
