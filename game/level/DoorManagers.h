#pragma once
// Trigger volumes that open doors when any body walks in: HoriDoorManager a pair of sliding doors,
// VertDoorManager one that lifts.
#include "engine/core/Handle.h"
#include "engine/object/Component.h"
#include "game/level/SlidingDoor.h"

namespace engine {
class Collider;
}

namespace game {

class HoriDoorManager : public engine::Component {
public:
    engine::Ref<DoorHori> door1, door2;

    void onTriggerEnter(engine::Collider& other) override;
    static void reflect(engine::TypeBuilder<HoriDoorManager>& t);
};

class VertDoorManager : public engine::Component {
public:
    engine::Ref<DoorVert> door1;

    void onTriggerEnter(engine::Collider& other) override;
    static void reflect(engine::TypeBuilder<VertDoorManager>& t);
};

}  // namespace game
