#pragma once
// The process-wide registry of living enemies, and who of them may engage the player: the first few
// registered engage, the others keep a medium distance, and an enemy the player strikes takes a slot.
#include <vector>

#include "engine/core/Handle.h"

namespace engine {
class Entity;
}

namespace game {

class EnemyManager {
public:
    // Every enemy that has started and not died, in order of registration.
    static std::vector<engine::Ref<engine::Entity>> enemyList;
    // The members of enemyList that still exist and are active, as of the last getActiveEnemies().
    static std::vector<engine::Ref<engine::Entity>> activeEnemies;

    static void getActiveEnemies();
    static void SetEnemyTactics();
    static int MaxEnemyAttacking();
    static void RemoveEnemyFromList(engine::Entity* g);
    static void setAgressive(engine::Entity* enemy);
    static void DisableAllEnemyAIs();
    static void PlayerHasDied();

    // Adds a starting enemy; returns its registration index.
    static int registerEnemy(engine::Entity* enemy);
};

}  // namespace game
