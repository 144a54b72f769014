#pragma once
// Attacks by itself: while an enemy stands in line ahead of its entity, within `distance` metres, it
// raises the combat input `actionDown` every frame, as a held button would.
#include <cstdint>

#include "engine/object/Component.h"
#include "game/core/UnitTypes.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class combat_within_distance : public engine::Component {
public:
    std::int32_t distance = 10;
    INPUTACTION actionDown = INPUTACTION::PUNCH;

    void onFrame() override;
    static void reflect(engine::TypeBuilder<combat_within_distance>& t);
};

}  // namespace game
