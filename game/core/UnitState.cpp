#include "game/core/UnitState.h"

#include "engine/data/Reflect.h"

namespace game {

void UnitState::reflect(engine::TypeBuilder<UnitState>& t) {
    t.field("currentState", &UnitState::currentState).method("SetState", &UnitState::SetState);
}

}  // namespace game
