#pragma once
// What the player unit is doing: the one place movement and combat read and write it.
#include "engine/object/Component.h"
#include "game/core/UnitTypes.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class UnitState : public engine::Component {
public:
    UNITSTATE currentState = UNITSTATE::IDLE;

    void SetState(UNITSTATE state) { currentState = state; }
    static void reflect(engine::TypeBuilder<UnitState>& t);
};

}  // namespace game
