#pragma once
// A shot in flight: it flies along x at its speed from its first frame, passes through what it meets
// (its shape is a trigger) and hands its attack record to each enemy it reaches. The shooter gives it its
// direction and its record (SetDamage), whose damage is rolled from the weapon the player selected.
#include "engine/data/TemplateRef.h"
#include "engine/object/Component.h"
#include "game/core/DamageObject.h"
#include "game/core/UnitTypes.h"

namespace engine {
class Collider;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class Projectile : public engine::Component {
public:
    float speed = 10;
    DIRECTION direction = DIRECTION::Right;
    bool destroyOnHit = false;
    engine::TemplateRef EffectOnSpawn;
    DamageObject damage;
    int damage_of_bullet = 1;

    void SetDamage(DamageObject d);
    // The damage a shot of weapon number `weapon` deals (0 counts as 1); a number the table does not know
    // keeps `previous`.
    static int rollDamage(int weapon, int previous);

    void onStart() override;
    void onTriggerEnter(engine::Collider& other) override;
    static void reflect(engine::TypeBuilder<Projectile>& t);
};

// Marks where a shooter's projectiles appear: an entity under its graphics, at the muzzle.
class ProjectileSpawnPos : public engine::Component {};

}  // namespace game
