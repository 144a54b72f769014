/*
 * Keeps the list of enemies in order of registration and shares out the attack slots by that
 * order. Tactics are dealt over a fresh snapshot of the active ones, taken again on each deal and
 * before AIs are switched off. A struck enemy's claim instead swaps one slot within the last
 * snapshot, and lasts only until the next deal.
 */
#include "game/enemies/EnemyManager.h"

#include <algorithm>

#include "engine/core/Resets.h"
#include "engine/object/Entity.h"
#include "engine/world/World.h"
#include "game/enemies/EnemyAI.h"
#include "game/enemies/EnemyWaveSystem.h"

namespace game {

std::vector<engine::Ref<engine::Entity>> EnemyManager::enemyList;
std::vector<engine::Ref<engine::Entity>> EnemyManager::activeEnemies;

namespace {
[[maybe_unused]] const bool registered = engine::resets::add("EnemyManager", [] {
    EnemyManager::enemyList.clear();
    EnemyManager::activeEnemies.clear();
});

EnemyAI* aiOf(const engine::Ref<engine::Entity>& e) { return e ? e->getComponent<EnemyAI>() : nullptr; }
}  // namespace

// Deals no tactics itself. The index is the enemy's place at this moment; later removals can shift
// it.
int EnemyManager::registerEnemy(engine::Entity* enemy) {
    // An entry whose entity went some other way (a level left mid-fight) would hold a place and a slot forever.
    std::erase_if(enemyList, [](const engine::Ref<engine::Entity>& e) { return !e; });
    enemyList.emplace_back(enemy);
    return static_cast<int>(enemyList.size()) - 1;
}

void EnemyManager::getActiveEnemies() {
    std::erase_if(enemyList, [](const engine::Ref<engine::Entity>& e) { return !e; });
    activeEnemies.clear();
    for (const auto& e : enemyList)
        if (e->activeInHierarchy()) activeEnemies.push_back(e);
}

// With 2 slots and four active enemies, k = 0 and 1 engage while 2 and 3 keep a medium distance.
void EnemyManager::SetEnemyTactics() {
    getActiveEnemies();
    const int slots = MaxEnemyAttacking();
    for (std::size_t k = 0; k < activeEnemies.size(); ++k)
        if (EnemyAI* ai = aiOf(activeEnemies[k]))
            ai->SetEnemyTactic(static_cast<int>(k) < slots ? ENEMYTACTIC::ENGAGE : ENEMYTACTIC::KEEPMEDIUMDISTANCE);
}

int EnemyManager::MaxEnemyAttacking() {
    engine::World* world = engine::World::current();
    if (!world) return 1;
    const EnemyWaveSystem* waves = world->findComponent<EnemyWaveSystem>();
    return waves ? waves->MaxAttackers : 1;
}

void EnemyManager::RemoveEnemyFromList(engine::Entity* g) {
    std::erase_if(enemyList, [g](const engine::Ref<engine::Entity>& e) { return e.get() == g; });
    // Dealing again passes a freed slot to the next enemy in order.
    SetEnemyTactics();
}

// Expects an enemy that isn't engaging yet, as Hit checks: the loop demotes another engager either
// way.
void EnemyManager::setAgressive(engine::Entity* enemy) {
    if (EnemyAI* ai = enemy ? enemy->getComponent<EnemyAI>() : nullptr) ai->SetEnemyTactic(ENEMYTACTIC::ENGAGE);
    // The slot comes from an enemy that holds one: demoting one that keeps its distance already would leave
    // one more enemy engaging than the registry allows.
    for (const auto& e : activeEnemies) {
        EnemyAI* other = aiOf(e);
        if (!other || e.get() == enemy || other->enemyTactic != ENEMYTACTIC::ENGAGE) continue;
        other->SetEnemyTactic(ENEMYTACTIC::KEEPMEDIUMDISTANCE);
        return;
    }
}

void EnemyManager::DisableAllEnemyAIs() {
    getActiveEnemies();
    for (const auto& e : activeEnemies)
        if (EnemyAI* ai = aiOf(e)) ai->enableAI = false;
}

void EnemyManager::PlayerHasDied() {
    // Must precede the clear, since it finds the AIs through enemyList.
    DisableAllEnemyAIs();
    enemyList.clear();
}

}  // namespace game
