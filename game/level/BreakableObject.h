#pragma once
// A prop that takes blows as units do (crates, barrels): each hit plays its sound, leaves its broken
// version, may drop an item that pops up, and may remove the prop. It stands on the layer the player's
// attacks (and enemies' allowed to) reach.
#include <string>

#include "engine/data/TemplateRef.h"
#include "engine/object/Component.h"
#include "game/core/DamageObject.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class BreakableObject : public engine::Component, public IDamagable<DamageObject> {
public:
    std::string hitSFX;
    engine::TemplateRef destroyedGO;
    bool orientToImpactDir = false;
    engine::TemplateRef spawnItem;
    float spawnChance = 100;  // percent
    bool destroyOnHit = false;

    void Hit(const DamageObject& d) override;

    void onStart() override;
    static void reflect(engine::TypeBuilder<BreakableObject>& t);
};

}  // namespace game
