// The level scene's waves on the game's own content: every marker stands clear on the floor of every
// arena, the levels grow harder, and levels 1, 4 and 5 are won by killing their enemies through their
// health, wave after wave.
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
#include "game/enemies/enemy_spawner.h"
#include "game/level/array_start_pos.h"
#include "game/level/game_starter.h"
#include "game/meta/game_data.h"

namespace {

using engine::Vec3;

// Fixture that enters a level through the start button and then reads the scene's wave system,
// enemies and manager. startLevel has to come first, because the accessors dereference whatever
// they find in the loaded scene without a null check. After that a test either inspects the
// configured waves or plays them out by alternating kills with single frames.
class LevelWavesTest : public testing_support::ContentTest {
protected:
    // Scene "1" is loaded whatever the level, so the number has to be in game_data before the
    // load. One frame runs before the click so the scene is up, and one after it so the start
    // takes hold.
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
        // The deadline is in world time, so it bounds the frames played rather than the real time
        // taken. Running out of time is not reported here; callers check the outcome themselves.
        const double until = world().time().timeAsDouble() + seconds;
        while (!game::GameManager::is_game_ended && world().time().timeAsDouble() < until) {
            // The list is fetched anew on every pass, so enemies spawned by the last step are
            // included and no pointer is carried across a frame. Every entity tagged Enemy must
            // carry a HealthSystem, since the component is dereferenced unchecked.
            for (engine::Entity* e : enemies()) e->getComponent<game::HealthSystem>()->SubstractHealth(100000);
            step();
        }
    }
    const game::GameManager& manager() { return *world().findComponent<game::GameManager>(); }

    // Keeps the reported events by kind; the tests below count the "wave" entries and compare the
    // "end" ones.
    testing_support::TraceRecorder trace_;
};

// Each arena in turn takes the place of level 1's, so those that levels 4 to 20 draw at random are held
// to the markers too.
TEST_F(LevelWavesTest, EveryMarkerStandsClearOnTheFloorOfEveryArena) {
    // Limits the overlap query to the arena's own geometry, so characters on other layers do not
    // count as obstacles.
    const engine::LayerMask environment = engine::LayerMask::of({"Environment"});
    startLevel(1);
    const auto* starter = world().findComponent<game::game_starter>();
    // These raw pointers are kept through every arena swap below, so the markers must belong to
    // the level scene and not to an arena, whose destruction would leave them dangling.
    std::vector<engine::Entity*> points;
    for (const game::EnemyWave& wave : waves().EnemyWaves)
        for (const auto& marker : wave.EnemyList) points.push_back(marker.get());
    // Slot 0 is left out: the positions in use start at 1, the slot where level 5's boss is
    // expected.
    for (std::size_t i = 1; i < waves().Boss_Positions.size(); ++i) points.push_back(waves().Boss_Positions[i].get());
    for (const auto& start : world().findComponent<game::array_start_pos>()->enemy_start_pos) points.push_back(start.get());
    ASSERT_FALSE(points.empty());
    engine::Entity* arena = world().find("Arena1");
    for (const engine::TemplateRef& arenaTemplate : starter->levels) {
        SCOPED_TRACE(arenaTemplate.name);
        // The previous arena goes before the next one comes, so a marker is measured against one
        // arena at a time. The step further down gives the swap a frame before physics is queried.
        arena->destroy();
        arena = world().spawn(arenaTemplate.name, {}, engine::Quat::identity());
        ASSERT_TRUE(arena);
        step();
        // The path uses the spawned entity's own name rather than the template's. Every arena
        // needs a child called Ground with a BoxCollider, whose bounds serve as the floor.
        const engine::Bounds floor = world().find(arena->name() + "/Ground")->getComponent<engine::BoxCollider>()->bounds();
        for (engine::Entity* point : points) {
            ASSERT_TRUE(point);
            const Vec3 p = point->transform().position();
            // The roster's capsule: radius 0.35, 1.9 high, lifted off the floor it stands on.
            const float r = 0.35f;
            // The whole footprint has to fit, not just the centre: with a floor edge at x = 20, a
            // marker at 19.7 fails because 19.7 + 0.35 = 20.05. Height is not compared.
            EXPECT_TRUE(p.x - r > floor.min().x && p.x + r < floor.max().x && p.z - r > floor.min().z && p.z + r < floor.max().z)
                << point->name() << " stands off the floor";
            // The two points are the centres of the capsule's end spheres. The lower one sits 0.40
            // above the marker, so the capsule's bottom is at 0.05 and clears the floor; the upper
            // one sits at 1.55, so the top reaches 1.90.
            const auto touching = engine::PhysicsWorld::of(world()).overlapCapsule(p + Vec3{0, r + 0.05f, 0}, p + Vec3{0, 1.9f - r, 0}, r, environment);
            // The streamed message is evaluated only when the expectation fails, so front() is
            // never called on an empty list.
            EXPECT_TRUE(touching.empty()) << point->name() << " stands in " << touching.front()->entity().name();
        }
    }
}

// The enemies a level brings: its waves' markers and its boss, or the random-point spawner's waves of
// that many and its start-point enemies.
int enemiesOfLevel(const game::EnemyWaveSystem& w, const game::enemy_spawner& random, int level) {
    const auto at = static_cast<std::size_t>(level);
    // A level with n random waves has n enemies in each, hence n * n. Level 4 gives 2 * 2 + 2 = 6,
    // the kill count its own test expects.
    if (random.number_of_waves[at] > 0) return random.number_of_waves[at] * random.number_of_waves[at] + random.intial_enmies[at];
    // Only reached for levels of the wave system; a level of the random spawner has returned
    // already, without a boss.
    int count = level == 5 || level == 10 || level == 15 ? 1 : 0;
    // A level plays the first waves of the shared list, so two chunks add up EnemyWaves[0] and
    // EnemyWaves[1]. The chunk count must not exceed the size of that list.
    for (int k = 0; k < w.number_of_chunks[at]; ++k) count += static_cast<int>(w.EnemyWaves[static_cast<std::size_t>(k)].EnemyList.size());
    return count;
}

// Reads the configured tables only; nothing is fought. Levels index the tables directly, so level
// 21 needs 22 entries, and the sizes are asserted because the loop would otherwise read past the
// end.
TEST_F(LevelWavesTest, EveryLevelIsPlayedByOneSpawnerAndTheMissionGrowsHarder) {
    startLevel(1);
    const game::EnemyWaveSystem& w = waves();
    const auto& random = *world().findComponent<game::enemy_spawner>();
    ASSERT_GE(w.number_of_chunks.size(), 22u);
    ASSERT_GE(random.number_of_waves.size(), 22u);
    ASSERT_GE(random.intial_enmies.size(), 22u);
    std::array<int, 3> perThird{};
    for (int level = 1; level <= 21; ++level) {
        const auto at = static_cast<std::size_t>(level);
        // Two booleans that must differ: a level with both spawners fails just as one with neither
        // does.
        EXPECT_NE(w.number_of_chunks[at] > 0, random.number_of_waves[at] > 0) << "level " << level << " has one spawner";
        EXPECT_LE(static_cast<std::size_t>(w.number_of_chunks[at]), w.EnemyWaves.size()) << level;
        // Integer division groups the levels by seven: 1 to 7 land in 0, 8 to 14 in 1 and 15 to 21
        // in 2.
        perThird[static_cast<std::size_t>((level - 1) / 7)] += enemiesOfLevel(w, random, level);
    }
    for (int level : {5, 10, 15}) EXPECT_GT(w.number_of_chunks[static_cast<std::size_t>(level)], 0) << "boss level " << level;
    EXPECT_GT(w.number_of_chunks[21], 1) << "level 21 plays its strong second wave";
    EXPECT_LT(perThird[0], perThird[1]);
    EXPECT_LT(perThird[1], perThird[2]);
    EXPECT_GE(w.Boss_Positions.size(), 4u);
    EXPECT_GE(w.enemy_templates.size(), 2u);
    EXPECT_GE(w.AllBosses.size(), 2u);
    // Adding one on the left avoids subtracting from an unsigned size, which would wrap for an
    // empty wave list. Three waves need at least two areas.
    EXPECT_GE(w.area_Colliders.size() + 1, w.EnemyWaves.size()) << "an area for every wave that has one after it";
}

TEST_F(LevelWavesTest, LevelFourIsWonAgainstTheRandomPointSpawner) {
    startLevel(4);
    const auto& random = *world().findComponent<game::enemy_spawner>();
    EXPECT_EQ(random.max_waves, 2);
    fightThrough(60);
    EXPECT_EQ(manager().outcome(), true);
    EXPECT_EQ(trace_.of("wave").size(), 4u) << "two waves, each started and over";
    EXPECT_EQ(game::GameManager::total_enemies_killed, 6) << "the two at the start points and two waves of two";
    // The counter staying at zero shows that the other spawner took no part in the win.
    EXPECT_EQ(waves().temp_number_of_chunks, 0) << "no wave of the wave system";
}

TEST_F(LevelWavesTest, LevelOneIsWonWaveByWave) {
    startLevel(1);
    fightThrough(30);
    EXPECT_EQ(manager().outcome(), true);
    // The whole list is compared, so a second end report would fail as surely as a lost level.
    EXPECT_EQ(trace_.of("end"), std::vector<std::string>{"end won=true"});
    EXPECT_EQ(trace_.of("wave").size(), 4u) << "two waves, each started and completed";
    EXPECT_GE(game::GameManager::total_enemies_killed, 4);
    EXPECT_EQ(game::GameManager::level_start_count, 1);
}

// Uses its own loop instead of fightThrough because a boss has to be examined before it is killed.
// The chunk count is taken before the fight and serves as the wave number at which the boss may
// appear.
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
                // The tolerance of half a unit leaves room for a little movement between the spawn
                // and this look at it.
                EXPECT_NEAR((e->transform().position() - waves().Boss_Positions[1]->transform().position()).length(), 0.0f, 0.5f);
            }
            e->getComponent<game::HealthSystem>()->SubstractHealth(100000);
        }
        step();
    }
    // Without this check the test would pass with no boss at all, as the expectations inside the
    // loop would never run.
    EXPECT_TRUE(bossSeen);
    EXPECT_EQ(manager().outcome(), true);
}

}  // namespace
