#pragma once
// The level's waves of enemies: starting a wave spawns an enemy at each of its markers; a wave whose
// enemies have all died is over, and the next starts 2 s later, until the level's number of waves has
// been played. Then the boss comes (levels 5, 10 and 15) or the waves are won.
#include <cstdint>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/data/TemplateRef.h"
#include "engine/object/Component.h"
#include "game/enemies/EnemyWave.h"

namespace engine {
class Entity;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class EnemyWaveSystem : public engine::Component {
public:
    bool _once = false;  // the boss win has been scheduled
    engine::TemplateRef Boss;
    std::vector<engine::Ref<engine::Entity>> Boss_Positions;  // entries 1, 2, 3 for levels 5, 10, 15
    std::vector<engine::TemplateRef> AllBosses;                // entry 0 is never drawn
    std::int32_t Episode_Num = 0;
    std::vector<engine::Ref<engine::Entity>> area_Colliders;   // one a wave, closed when it is over
    std::vector<std::int32_t> number_of_chunks;                // waves a level plays, by level number
    std::int32_t temp_number_of_chunks = 0;                    // waves started so far
    std::vector<engine::TemplateRef> enemy_templates;          // entry 0 is never drawn
    std::int32_t MaxAttackers = 1;
    std::vector<EnemyWave> EnemyWaves;
    std::int32_t currentWave = 0;

    void StartNewWave();
    void onUnitDestroy(engine::Entity* g);
    bool allWavesCompleted() const;
    bool check_chunks_complete_or_not() const;
    void SetEnemyTactics();
    void make_game_win();

    // How many waves this level plays.
    int chunksOfLevel() const;

    void onCreate() override;
    void onActivate() override;
    void onStart() override;
    void onFrame() override;
    void onDeactivate() override;
    static void reflect(engine::TypeBuilder<EnemyWaveSystem>& t);

private:
    void spawnAt(engine::Entity& marker, const std::vector<engine::TemplateRef>& roster, EnemyWave& wave);
    void advanceIfComplete();
    void bringInTheBoss();
    // Creation, the 2 s timer and an area trigger can each ask for the same wave: it starts once.
    int lastStartedWave_ = -1;
};

}  // namespace game
