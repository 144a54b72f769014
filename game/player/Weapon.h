#pragma once
// A weapon the player can carry: authored on a weapon pickup, copied into the player's combat when it is
// picked up, and worn by swings until it breaks.
#include <cstdint>
#include <string>

#include "engine/core/Handle.h"
#include "engine/data/TemplateRef.h"
#include "game/core/DamageObject.h"
#include "game/core/UnitTypes.h"

namespace engine {
class Entity;
class World;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

struct Weapon {
    // No weapon lasts longer than this many uses.
    static constexpr std::int32_t maxTimesToUse = 10000;

    std::string weaponName;
    engine::TemplateRef playerHandModel;  // the model held in the hand
    engine::TemplateRef WeaponEndState;   // the broken remains
    std::int32_t timesToUse = 1;
    DEGENERATETYPE degenerateType = DEGENERATETYPE::DEGENERATEONUSE;
    DamageObject damageObject;
    std::string useSound;
    std::string breakSound;

    // The copy of playerHandModel in the player's hand once equipped (content names the template, play
    // needs the copy, so they are two fields).
    engine::Ref<engine::Entity> handModelCopy;

    // One use less, never below 0.
    void useWeapon();
    // A swing found a target: wear for weapons worn on hits, and the swing that will break it sounds so.
    void onHitSomething();
    // The broken remains, where the hand copy is (nothing without either).
    void BreakWeapon(engine::World& world) const;

    static void reflect(engine::TypeBuilder<Weapon>& t);
};

}  // namespace game
