#pragma once
// A health item lying in the level: a player that touches it gets hit points back at once, no input
// needed, and the item is gone at the end of that frame.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/data/TemplateRef.h"
#include "engine/object/Component.h"

namespace engine {
class Entity;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class HealthPickup : public engine::Component {
public:
    std::int32_t RestoreHP = 1;
    std::string pickupSFX;
    engine::TemplateRef pickupEffect;
    float pickUpRange = 1.0f;
    std::vector<engine::Ref<engine::Entity>> Players;

    void onStart() override;
    // After every frame update, so the distance is the one the frame's movement left.
    void onLateFrame() override;
    static void reflect(engine::TypeBuilder<HealthPickup>& t);

private:
    bool taken_ = false;  // the entity goes at the end of the frame; it heals once
};

}  // namespace game
