#pragma once
// One wave of a level: the spawn markers whose enemies are still standing. The wave is over when the
// list is empty.
#include <string>
#include <vector>

#include "engine/core/Handle.h"

namespace engine {
class Entity;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

struct EnemyWave {
    std::string WaveName = "Wave";
    std::vector<engine::Ref<engine::Entity>> EnemyList;

    bool waveComplete() const { return EnemyList.empty(); }
    void RemoveEnemyFromWave(engine::Entity* g);

    static void reflect(engine::TypeBuilder<EnemyWave>& t);
};

}  // namespace game
