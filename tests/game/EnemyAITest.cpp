// The enemies' decision loop and their registry: bands, the attack interval, engage slots, the depth
// spread, death and the player's death.
#include <vector>

#include "EnemyFixture.h"
#include "engine/physics/Rigidbody.h"

namespace {

using enemy_fixture::EnemyTest;
using game::EnemyAI;
using game::EnemyManager;
using game::ENEMYTACTIC;
using game::RANGE;
using game::UNITSTATE;

// bandOf() gets the offset and all the limits as arguments, so the borders can be tested without
// an arena or an enemy.
TEST(EnemyBandTest, TheBandTableAtItsBorders) {
    struct Case {
        engine::Vec3 offset;
        RANGE band;
    };
    // The defaults: attack 1.4, close 2.0, mid 3.0, far 4.5, attack depth 2.0.
    const Case cases[] = {
        {{1.4f, 0, 0.99f}, RANGE::ATTACKRANGE}, {{-1.4f, 0, -0.99f}, RANGE::ATTACKRANGE},
        {{1.4f, 0, 1.0f}, RANGE::CLOSERANGE},   {{1.41f, 0, 0}, RANGE::CLOSERANGE},
        {{2.99f, 0, 0}, RANGE::CLOSERANGE},     {{3.0f, 0, 0}, RANGE::MIDRANGE},
        {{4.49f, 0, 0}, RANGE::MIDRANGE},       {{4.5f, 0, 0}, RANGE::FARRANGE},
        {{3.0f, 0, 3.4f}, RANGE::FARRANGE},     {{3.0f, 3.5f, 0}, RANGE::FARRANGE},
        {{0, 0, 5}, RANGE::CLOSERANGE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EnemyAI::bandOf(c.offset, 1.4f, 2.0f, 2.0f, 3.0f, 4.5f), c.band)
            << c.offset.x << ", " << c.offset.y << ", " << c.offset.z;
}

TEST_F(EnemyTest, AnEnemyAttacksAgainOnlyAfterTheIntervalSinceItsLastAttackOrItsLastHit) {
    loadArena();
    EnemyAI* enemy = spawnEnemy(0);
    // One unit away is within the attack range of 1.4, so the enemy can strike without walking and
    // the interval alone sets the rhythm.
    placePlayer({-1, 0, 0});
    std::vector<float> starts;
    UNITSTATE last = enemy->enemyState;
    // Records the time at which the state changes to ATTACK, not each frame spent in it. The last
    // state is kept outside the lambda, so an attack that spans two calls is not counted twice.
    const auto run = [&](float seconds) {
        for (const float end = now() + seconds; now() < end;) {
            step();
            if (enemy->enemyState == UNITSTATE::ATTACK && last != UNITSTATE::ATTACK) starts.push_back(now());
            last = enemy->enemyState;
        }
    };
    run(4);
    ASSERT_GE(starts.size(), 3u);
    for (std::size_t i = 1; i < starts.size(); ++i) {
        // The lower bound is strict, and the upper one allows two frames, because the interval can
        // only be noticed as over when a frame runs.
        EXPECT_GT(starts[i] - starts[i - 1], enemy->attackInterval);
        EXPECT_LT(starts[i] - starts[i - 1], enemy->attackInterval + 2.0 / 60);
    }
    starts.clear();
    run(0.1f);
    while (enemy->enemyState != UNITSTATE::IDLE) step();
    // The blow lands while the enemy stands idle, so the wait measured below starts at the hit and
    // not at an attack still under way.
    const float struck = now();
    enemy->Hit(blow(1));
    last = UNITSTATE::HIT;
    run(3);
    ASSERT_FALSE(starts.empty());
    EXPECT_GT(starts[0] - struck, enemy->attackInterval) << "a hit restarts the interval";
    EXPECT_LT(starts[0] - struck, enemy->attackInterval + 2.0 / 60);
}

// Four enemies compete for two engage slots. The tests change the situation through a death or a
// hit and then compare the tactics in registration order, without a step in between, so the slots
// must be handed over at once.
class EngageSlotTest : public EnemyTest {
protected:
    std::vector<EnemyAI*> enemies;  // A, B, C, D in registration order
    void SetUp() override {
        loadArena(R"({"name": "Waves", "components": [{"type": "EnemyWaveSystem", "fields": {"MaxAttackers": 2}}]})");
        // Spawned one after another, since the order of registration decides who gets a slot
        // first.
        for (float x : {1.0f, 2.0f, 3.0f, 4.0f}) enemies.push_back(spawnEnemy(x, 0, false));
        step(3);
        EnemyManager::SetEnemyTactics();  // as the wave system does once a wave is out
    }
    std::vector<ENEMYTACTIC> tactics() const {
        std::vector<ENEMYTACTIC> out;
        for (const EnemyAI* e : enemies) out.push_back(e->enemyTactic);
        return out;
    }
    static constexpr ENEMYTACTIC E = ENEMYTACTIC::ENGAGE, M = ENEMYTACTIC::KEEPMEDIUMDISTANCE;
};

TEST_F(EngageSlotTest, TheFirstRegisteredEngageAndADeathHandsTheSlotOn) {
    EXPECT_EQ(EnemyManager::MaxEnemyAttacking(), 2);
    EXPECT_EQ(tactics(), (std::vector<ENEMYTACTIC>{E, E, M, M}));
    // Far more damage than the enemy has health. A's slot must go to C, the first registered enemy
    // still waiting, while B keeps its own.
    enemies[0]->getComponent<game::HealthSystem>()->SubstractHealth(5000);
    EXPECT_EQ(enemies[1]->enemyTactic, E);
    EXPECT_EQ(enemies[2]->enemyTactic, E);
    EXPECT_EQ(enemies[3]->enemyTactic, M);
    EXPECT_NE(std::find(trace_.of("tactic").begin(), trace_.of("tactic").end(),
                        "tactic unit='TestEnemy' tactic='ENGAGE'"),
              trace_.of("tactic").end());
}

TEST_F(EngageSlotTest, AStruckEnemyTakesTheSlotOfTheFirstOtherEngagingEnemy) {
    // D had no slot. Being struck gives it one, and A, the first of the engaging enemies, steps
    // back so that the number stays at two.
    enemies[3]->Hit(blow(1));
    EXPECT_EQ(tactics(), (std::vector<ENEMYTACTIC>{M, E, M, E}));
    // C is struck next: A keeps its distance already, so B gives up its slot, and two engage still.
    enemies[2]->Hit(blow(1));
    EXPECT_EQ(tactics(), (std::vector<ENEMYTACTIC>{M, M, E, E}));
}

TEST_F(EnemyTest, EnemiesStartingTogetherFanOutInDepth) {
    loadArena();
    std::vector<EnemyAI*> enemies;
    for (float x : {1.0f, 2.0f, 3.0f}) {
        enemies.push_back(spawnEnemy(x, 0, false));
        enemies.back()->getComponent<engine::CapsuleCollider>()->setRadius(0.5f);
    }
    step(10);  // past the 0.1 s after their start
    // The spread is centred on zero in steps of 2.0, which gives -2.0, 0 and 2.0. Only the last is
    // cut, to 1.4 - 0.1 = 1.3, so that this enemy can still reach its attack position.
    EXPECT_FLOAT_EQ(enemies[0]->ZSpread, -2.0f);
    EXPECT_FLOAT_EQ(enemies[1]->ZSpread, 0.0f);
    EXPECT_FLOAT_EQ(enemies[2]->ZSpread, 1.3f) << "2.0 capped at attackRangeDistance - 0.1";
}

TEST_F(EnemyTest, ADeadEnemysBodyFalls) {
    loadArena();
    EnemyAI* enemy = spawnEnemy(0, 0, false);
    enemy->transform().setPosition({0, 3, 0});
    step(2);
    enemy->getComponent<game::HealthSystem>()->SubstractHealth(5000);
    // Measured after the death, so only the fall of the dead body counts and not any sinking while
    // it was alive.
    const float y = enemy->transform().position().y;
    step(30);
    EXPECT_LT(enemy->transform().position().y, y - 1.0f);
    EXPECT_EQ(enemy->enemyState, UNITSTATE::DEATH);
}

TEST_F(EnemyTest, NothingActsAfterThePlayerDies) {
    loadArena();
    std::vector<EnemyAI*> enemies;
    for (float x : {0.0f, 2.0f}) enemies.push_back(spawnEnemy(x));
    placePlayer({-1, 0, 0});
    step(30);
    EnemyManager::PlayerHasDied();
    EXPECT_TRUE(EnemyManager::enemyList.empty());
    // Attacks from before the player's death are dropped from the trace, so whatever the next
    // three seconds record happened afterwards.
    trace_.clear();
    step(180);
    EXPECT_TRUE(trace_.of("attack").empty());
    for (const EnemyAI* e : enemies) {
        EXPECT_FALSE(e->enableAI);
        EXPECT_EQ(e->enemyState, UNITSTATE::IDLE);
        EXPECT_EQ(e->fixedVelocity.x, 0.0f);
    }
}

TEST_F(EnemyTest, TheRegistryLeavesOutAndForgetsEnemiesWhoseEntityWentAnotherWay) {
    loadArena();
    EnemyAI* a = spawnEnemy(1);
    EnemyAI* b = spawnEnemy(2);
    // The entity is removed directly, without the enemy dying through its health, so the registry
    // gets no death to react to and has to notice the loss by itself.
    world().destroy(&a->entity());
    step();
    EnemyAI* c = spawnEnemy(3);
    EXPECT_EQ(EnemyManager::enemyList.size(), 2u);
    EXPECT_EQ(c->ZSpread, 1.0f) << "registered second among the living, before its spread";
    EnemyManager::SetEnemyTactics();
    EXPECT_EQ(EnemyManager::activeEnemies.size(), 2u);
    // One slot is open in this arena. It goes to b, now the first of the living, and c has to keep
    // its distance.
    EXPECT_EQ(b->enemyTactic, ENEMYTACTIC::ENGAGE) << "the slot of the gone one is not held for it";
    EXPECT_EQ(c->enemyTactic, ENEMYTACTIC::KEEPMEDIUMDISTANCE);
}

TEST_F(EnemyTest, ADisabledEnemysKnockdownPlaysToItsEnd) {
    loadArena();
    EnemyAI* dummy = spawnEnemy(0);
    dummy->enableAI = false;
    game::DamageObject d = blow(1, /*knockDown=*/true);
    dummy->Hit(d);
    bool lay = false;
    // The state is checked after each frame and the loop ends as soon as the enemy lies, because
    // lying may be a passing state that a single check at the end would miss. The limit is 240
    // frames, or four seconds.
    for (int i = 0; i < 240 && !lay; ++i) {
        step();
        lay = dummy->enemyState == UNITSTATE::KNOCKDOWNGROUNDED;
    }
    EXPECT_TRUE(lay) << "launched, fallen and lying, not stilled in mid-air";
}

}  // namespace
