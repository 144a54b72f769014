// The level scene's waves on the game's own content: every marker stands clear on the floor of every
// arena, and levels 1 and 5 are won by killing their enemies through their health, wave after wave.
#include <array>
#include <string>
#include <vector>

#include "GameWorld.h"
#include "TraceRecorder.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/HealthSystem.h"
#include "game/enemies/EnemyWaveSystem.h"
#include "game/enemies/GameManager.h"
#include "game/level/game_starter.h"
#include "game/meta/game_data.h"

namespace {

using engine::Vec3;

// Levels 0 to 3 pick their own arena and level 21 the last one (game_starter::environmentIndex).
constexpr std::array kArenaLevels{0, 1, 2, 3, 21};

class LevelWavesTest : public testing_support::ContentTest {
protected:
    void startLevel(int level) {
        game::game_data::Instance(world()).level_no = level;
        load("1");
        step();
        click("start_btn");
        step();
    }
    game::EnemyWaveSystem& waves() { return *world().findComponent<game::EnemyWaveSystem>(); }
    std::vector<engine::Entity*> enemies() { return world().findAllWithTag(engine::Name("Enemy")); }
    // Kills what stands, waits for what comes next, until the level ends or `seconds` have gone.
    void fightThrough(double seconds) {
        const double until = world().time().timeAsDouble() + seconds;
        while (!game::GameManager::is_game_ended && world().time().timeAsDouble() < until) {
            for (engine::Entity* e : enemies()) e->getComponent<game::HealthSystem>()->SubstractHealth(100000);
            step();
        }
    }
    const game::GameManager& manager() { return *world().findComponent<game::GameManager>(); }

    testing_support::TraceRecorder trace_;
};

TEST_F(LevelWavesTest, EveryMarkerStandsClearOnTheFloorOfEveryArena) {
    const engine::LayerMask environment = engine::LayerMask::of({"Environment"});
    for (int level : kArenaLevels) {
        SCOPED_TRACE("level " + std::to_string(level));
        startLevel(level);
        auto* starter = world().findComponent<game::game_starter>();
        const int arena = game::game_starter::environmentIndex(level, static_cast<int>(starter->levels.size()));
        const std::string arenaName = starter->levels[static_cast<std::size_t>(arena)].name;
        const engine::Bounds floor = world().find(arenaName + "/Ground")->getComponent<engine::BoxCollider>()->bounds();
        std::vector<engine::Entity*> points;
        for (const game::EnemyWave& wave : waves().EnemyWaves)
            for (const auto& marker : wave.EnemyList) points.push_back(marker.get());
        for (std::size_t i = 1; i < waves().Boss_Positions.size(); ++i) points.push_back(waves().Boss_Positions[i].get());
        ASSERT_FALSE(points.empty());
        for (engine::Entity* point : points) {
            ASSERT_TRUE(point);
            const Vec3 p = point->transform().position();
            // The roster's capsule: radius 0.35, 1.9 high, lifted off the floor it stands on.
            const float r = 0.35f;
            EXPECT_TRUE(p.x - r > floor.min().x && p.x + r < floor.max().x && p.z - r > floor.min().z && p.z + r < floor.max().z)
                << point->name() << " stands off the floor";
            const auto touching = engine::PhysicsWorld::of(world()).overlapCapsule(p + Vec3{0, r + 0.05f, 0}, p + Vec3{0, 1.9f - r, 0}, r, environment);
            EXPECT_TRUE(touching.empty()) << point->name() << " stands in " << touching.front()->entity().name();
        }
    }
}

TEST_F(LevelWavesTest, TheWaveTablesCoverLevelsOneToTwentyOne) {
    startLevel(1);
    const game::EnemyWaveSystem& w = waves();
    ASSERT_GE(w.number_of_chunks.size(), 22u);
    EXPECT_EQ(w.number_of_chunks[1], 2);
    EXPECT_GE(w.number_of_chunks[21], 6);
    for (int level = 1; level <= 21; ++level) {
        EXPECT_LE(static_cast<std::size_t>(w.number_of_chunks[static_cast<std::size_t>(level)]), w.EnemyWaves.size()) << level;
        if (level > 1) EXPECT_GE(w.number_of_chunks[static_cast<std::size_t>(level)], w.number_of_chunks[static_cast<std::size_t>(level) - 1]);
    }
    EXPECT_GE(w.Boss_Positions.size(), 4u);
    EXPECT_GE(w.enemy_templates.size(), 2u);
    EXPECT_GE(w.AllBosses.size(), 2u);
    EXPECT_EQ(w.area_Colliders.size(), w.EnemyWaves.size());
}

TEST_F(LevelWavesTest, LevelOneIsWonWaveByWave) {
    startLevel(1);
    fightThrough(30);
    EXPECT_EQ(manager().outcome(), true);
    EXPECT_EQ(trace_.of("end"), std::vector<std::string>{"end won=true"});
    EXPECT_EQ(trace_.of("wave").size(), 4u) << "two waves, each started and completed";
    EXPECT_GE(game::GameManager::total_enemies_killed, 4);
    EXPECT_EQ(game::GameManager::level_start_count, 1);
}

TEST_F(LevelWavesTest, LevelFivesBossComesAfterItsLastWaveAndItsDeathWinsTheLevel) {
    startLevel(5);
    const int chunks = waves().chunksOfLevel();
    bool bossSeen = false;
    const double until = world().time().timeAsDouble() + 60;
    while (!game::GameManager::is_game_ended && world().time().timeAsDouble() < until) {
        for (engine::Entity* e : enemies()) {
            const auto* health = e->getComponent<game::HealthSystem>();
            if (health->is_Boss) {
                bossSeen = true;
                EXPECT_EQ(waves().currentWave, chunks) << "the boss comes after the last wave";
                EXPECT_NEAR((e->transform().position() - waves().Boss_Positions[1]->transform().position()).length(), 0.0f, 0.5f);
            }
            e->getComponent<game::HealthSystem>()->SubstractHealth(100000);
        }
        step();
    }
    EXPECT_TRUE(bossSeen);
    EXPECT_EQ(manager().outcome(), true);
}

}  // namespace
