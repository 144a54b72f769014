#include "game/enemies/PracticeLevel.h"

#include "engine/object/Entity.h"
#include "engine/world/World.h"
#include "game/core/Names.h"
#include "game/enemies/EnemyAI.h"
#include "game/enemies/EnemyWaveSystem.h"
#include "game/enemies/enemy_spawner.h"

namespace game {

namespace {

template <class Spawner>
void stop(engine::World& world) {
    for (Spawner* spawner : world.findComponents<Spawner>(true)) {
        spawner->cancelInvokes();
        spawner->setEnabled(false);
    }
}

}  // namespace

void playWithoutWaves(engine::World& world) {
    stop<EnemyWaveSystem>(world);
    stop<enemy_spawner>(world);
    // A wave's enemy carries its marker. Switched off first, so none of them starts, registers or acts
    // before it goes.
    for (engine::Entity* enemy : world.findAllWithTag(tags::Enemy)) {
        const EnemyAI* ai = enemy->getComponent<EnemyAI>();
        if (!ai || !ai->my_spawn_marker) continue;
        enemy->setActive(false);
        enemy->destroy();
    }
}

}  // namespace game
