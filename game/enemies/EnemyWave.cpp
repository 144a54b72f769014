/*
 * Removes a marker by identity, along with any duplicates of it; a null argument is ignored, since
 * it would match every empty reference.
 */
#include "game/enemies/EnemyWave.h"

#include <algorithm>

#include "engine/data/Reflect.h"

namespace game {

void EnemyWave::reflect(engine::TypeBuilder<EnemyWave>& t) {
    t.field("WaveName", &EnemyWave::WaveName).field("EnemyList", &EnemyWave::EnemyList);
}

void EnemyWave::RemoveEnemyFromWave(engine::Entity* g) {
    if (!g) return;
    std::erase_if(EnemyList, [g](const engine::Ref<engine::Entity>& marker) { return marker.get() == g; });
}

}  // namespace game
