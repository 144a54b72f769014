#include "game/enemies/EnemyWaveSystem.h"

#include "engine/data/Reflect.h"

namespace game {

void EnemyWaveSystem::reflect(engine::TypeBuilder<EnemyWaveSystem>& t) {
    t.field("MaxAttackers", &EnemyWaveSystem::MaxAttackers, engine::atLeast(0));
}

}  // namespace game
