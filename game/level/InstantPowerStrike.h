#pragma once
// The instant power kill bought in the store: at "StartCurrent" (the interface's POWER button) it puts
// its fire effect five metres to the player's screen right (at the camera when there is no player) and
// calls in the fly-over that goes with it, when it has one.
#include "engine/data/TemplateRef.h"
#include "engine/object/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class InstantPowerStrike : public engine::Component {
public:
    engine::TemplateRef FireEffect;
    engine::TemplateRef AirSupport;

    void StartCurrent();
    static void reflect(engine::TypeBuilder<InstantPowerStrike>& t);
};

}  // namespace game
