#pragma once
// A weapon lying in the level. It tells the player when it comes within reach and when it leaves it; a
// punch in reach picks it up, which hands its weapon to the player's combat and removes the pickup.
#include <string>
#include <vector>

#include "engine/data/TemplateRef.h"
#include "engine/object/Component.h"
#include "game/player/Weapon.h"

namespace engine {
class Entity;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class WeaponPickup : public engine::Component {
public:
    Weapon weapon;
    std::string SFX;
    engine::TemplateRef pickupEffect;
    float pickUpRange = 1.0f;
    std::vector<engine::Ref<engine::Entity>> Players;
    engine::Ref<engine::Entity> playerinRange;

    void OnPickup(engine::Entity* player);
    void GiveWeaponToPlayer(engine::Entity* player);

    void onStart() override;
    // After every frame update, so the distance is the one the frame's movement left.
    void onLateFrame() override;
    static void reflect(engine::TypeBuilder<WeaponPickup>& t);
};

}  // namespace game
