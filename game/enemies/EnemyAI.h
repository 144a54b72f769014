#pragma once
// The decision loop of one enemy: every frame it measures the distance to the player, sorts it into a band
// and, by its tactic, walks in, backs off, waits or attacks. Also the enemy's own side of its death.
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "game/enemies/EnemyActions.h"

namespace engine {
class Entity;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class EnemyAI : public EnemyActions {
public:
    bool enableAI = false;
    engine::Ref<engine::Entity> my_spawn_marker;
    std::vector<UNITSTATE> ActiveAIStates = {UNITSTATE::IDLE, UNITSTATE::WALK};
    // The roster template this enemy was made from, as the trace and the report name it.
    std::string rosterName;
    // Seconds a dead enemy lies before its fade begins.
    static constexpr float deathFadeDelay = 2.0f;

    void AI();
    RANGE GetDistanceToTarget();
    void SetEnemyTactic(ENEMYTACTIC tactic);
    void SetZSpread();
    void Death();
    void destroy_me();
    void my_game_object(engine::Entity* marker);

    void onStart() override;
    void onFrame() override;
    void onPhysicsStep() override;
    void onDestroy() override;
    static void reflect(engine::TypeBuilder<EnemyAI>& t);

    // The band of a target at `offset` (target - own position) for these distances; the table of
    // GetDistanceToTarget, apart for its borders to be checked.
    static RANGE bandOf(engine::Vec3 offset, float attackRange, float hitZRange, float closeRange, float midRange,
                        float farRange);
};

}  // namespace game
