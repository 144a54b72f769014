/*
 * Keeps a unit's state and traces each real change with the unit's name; the new state is stored
 * before the trace event is sent.
 */
#include "game/core/UnitState.h"

#include "engine/core/Trace.h"
#include "engine/data/Reflect.h"

namespace game {

void UnitState::SetState(UNITSTATE state) {
    if (state == currentState_) return;
    currentState_ = state;
    engine::trace::event("state", {{"unit", entity().name()}, {"state", unitStateName(state)}});
}

void UnitState::reflect(engine::TypeBuilder<UnitState>& t) {
    t.field("currentState", &UnitState::currentState_).method("SetState", &UnitState::SetState);
}

}  // namespace game
