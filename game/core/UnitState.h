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
    UNITSTATE currentState() const { return currentState_; }
    // Every change goes through here, so the trace sees each one; setting the same state is no change.
    void SetState(UNITSTATE state);
    static void reflect(engine::TypeBuilder<UnitState>& t);

private:
    UNITSTATE currentState_ = UNITSTATE::IDLE;
};

}  // namespace game
