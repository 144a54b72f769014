#pragma once
// A level played without its own waves: its wave systems and random-point spawners stop and the enemies
// the waves have brought in go, so a developer, a test or a practice run fights only the enemies the
// level places itself and what it adds.
namespace engine {
class World;
}

namespace game {

void playWithoutWaves(engine::World& world);

}  // namespace game
