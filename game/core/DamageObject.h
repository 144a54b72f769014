#pragma once
// One attack as authored for a move, handed to everything it hits. Targets read it and never change it;
// the attacker writes itself into `inflictor` before each use.
#include <string>

#include "engine/math/Geometry.h"
#include "engine/core/Handle.h"
#include "game/core/UnitTypes.h"

namespace engine {
class Entity;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

struct DamageObject {
    std::string animTrigger;  // empty: the move is not available
    int damage = 0;
    float duration = 0;
    float comboResetTime = 0;
    std::string hitSFX;
    bool knockDown = false;
    bool slowMotionEffect = false;
    bool DefenceOverride = false;
    bool isGroundAttack = false;
    float CollSize = 0;
    float collDistance = 0;
    float collHeight = 0;
    engine::Ref<engine::Entity> inflictor;

    DamageObject() = default;
    DamageObject(int damage_, engine::Entity* inflictor_);

    // The move's hit box around an attacker at `position` facing `facing`, reaching hitZRange in depth.
    engine::Bounds hitBox(engine::Vec3 position, DIRECTION facing, float hitZRange) const;

    static void reflect(engine::TypeBuilder<DamageObject>& t);
};

// Whatever an attack can hit.
template <class T>
class IDamagable {
public:
    virtual ~IDamagable() = default;
    virtual void Hit(const T& attack) = 0;
};

}  // namespace game
