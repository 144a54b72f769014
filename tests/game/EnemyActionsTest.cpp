// The enemies' actions: attacks in turn, keeping a distance, the ledge probe, names, and when not to attack.
#include <cmath>
#include <set>

#include "EnemyFixture.h"
#include "engine/core/Random.h"
#include "engine/data/TextAsset.h"
#include "game/player/PlayerMovement.h"

namespace {

using enemy_fixture::EnemyTest;
using game::ENEMYTACTIC;
using game::UNITSTATE;

// Each round can strike twice: CheckForHit is called by hand right after ATTACK, and the clip's
// own hit frame comes later, while the loop waits. The hit count is therefore read anew in each
// round. The fourth call shows AttackCounter wrapping from 2 to 0 and the Jab coming round again.
TEST_F(EnemyTest, AttacksCycleInListOrderEachWithItsOwnHitBoxAndRecoveryTimer) {
    loadArena();
    game::EnemyAI* enemy = spawnEnemy(0);
    enemy->SetEnemyTactic(ENEMYTACTIC::STANDSTILL);
    // The player's capsule spans x from -2.35 to -1.65. Even 0.6 to either side of the Jab's
    // centre at -1 ends at -1.6, and of the Uppercut's at -3 ends at -2.4, so both miss.
    placePlayer({-2, 0, 0});  // in front (screen right), 2 away: only the second attack's box reaches
    step(3);
    trace_.clear();
    const float durations[] = {0.45f, 0.55f, 0.7f};
    for (int call = 0; call < 4; ++call) {
        const int i = call % 3;
        const std::size_t hitsBefore = target().hits.size();
        enemy->ATTACK();
        ASSERT_EQ(enemy->enemyState, UNITSTATE::ATTACK);
        EXPECT_EQ(enemy->AttackCounter, (i + 1) % 3);
        enemy->CheckForHit();
        EXPECT_EQ(target().hits.size() - hitsBefore, i == 1 ? 1u : 0u) << "attack " << i;
        if (i == 1) {
            EXPECT_EQ(target().hits.back().damage, 6);
            EXPECT_EQ(target().hits.back().inflictor.get(), &enemy->entity());
        }
        // The 2 s cap ends the wait if the enemy never readies; the checks below then fail instead
        // of the test hanging.
        const float started = now();
        while (enemy->enemyState == UNITSTATE::ATTACK && now() - started < 2) step();
        EXPECT_NEAR(now() - started, durations[i], 1.5 / 60) << "attack " << i << " readies after its own duration";
        EXPECT_EQ(enemy->enemyState, UNITSTATE::IDLE);
        step(5);  // the clip's own end comes a frame after the timer's; the loop's interval is always longer
    }
    EXPECT_EQ(trace_.of("attack"),
              (std::vector<std::string>{"attack unit='TestEnemy' input='ATTACK' trigger='Jab' index=0 damage=5",
                                        "attack unit='TestEnemy' input='ATTACK' trigger='Hook' index=1 damage=6",
                                        "attack unit='TestEnemy' input='ATTACK' trigger='Uppercut' index=2 damage=7",
                                        "attack unit='TestEnemy' input='ATTACK' trigger='Jab' index=0 damage=5"}));
}

TEST_F(EnemyTest, TheHitFrameOfTheAttackAnimationStrikesThePlayer) {
    loadArena();
    game::EnemyAI* enemy = spawnEnemy(0);
    enemy->SetEnemyTactic(ENEMYTACTIC::STANDSTILL);
    placePlayer({-1, 0, 0});
    step(3);
    enemy->ATTACK();  // Jab: its Check4Hit comes 0.2 s in, through the bridge on the graphics child
    // Ten frames are 0.17 s, just short of the hit frame at 0.2 s; twenty are 0.33 s, past it but
    // before the clip ends at 0.45 s. Exactly one strike must fall between the two checks.
    step(10);
    EXPECT_TRUE(target().hits.empty());
    step(10);
    ASSERT_EQ(target().hits.size(), 1u);
    EXPECT_EQ(target().hits[0].animTrigger, "Jab");
}

TEST_F(EnemyTest, WalkToWalksInStandsInsideTheBandAndBacksOffAlongXOnly) {
    loadArena();
    game::EnemyAI* enemy = spawnEnemy(0);
    enemy->enableAI = false;
    enemy->SetEnemyTactic(ENEMYTACTIC::KEEPMEDIUMDISTANCE);
    struct Case {
        float distance;
        int expected;  // +1 towards the player, 0 standing, -1 away along x
    };
    // With range 3 and margin 1, both ends of the band are expected to move the enemy: at 3.0 it
    // closes in, at 2.0 it backs off, and only 2.5 stands.
    for (const Case c : {Case{3.0f, 1}, Case{2.5f, 0}, Case{2.0f, -1}}) {
        const float z = 0.6f;
        const engine::Vec3 at = enemy->transform().position();
        // The player is offset in depth as well, so that backing off along x alone can be told
        // from backing straight away. For a distance of 2.5 the x leg is sqrt(6.25 - 0.36), about
        // 2.43.
        placePlayer(at + engine::Vec3{-std::sqrt(c.distance * c.distance - z * z), 0, z});
        enemy->enemyState = UNITSTATE::IDLE;
        enemy->GetDistanceToTarget();
        ASSERT_NEAR(enemy->distance, c.distance, 1e-4);
        enemy->WalkTo(3.0f, 1.0f);
        EXPECT_EQ(enemy->enemyState, UNITSTATE::WALK);
        const engine::Vec3 v = enemy->fixedVelocity;
        const float horizontal = std::sqrt(v.x * v.x + v.z * v.z);
        if (c.expected == 1) {
            EXPECT_LT(v.x, 0) << "towards the player at " << c.distance;
            EXPECT_GT(v.z, 0) << "closing in in depth too";
            // The speed is measured over x and z together: walking diagonally must not be faster
            // than walking straight.
            EXPECT_NEAR(horizontal, enemy->walkSpeed, 1e-4);
        } else if (c.expected == 0) {
            EXPECT_EQ(horizontal, 0.0f) << "standing at " << c.distance;
        } else {
            EXPECT_GT(v.x, 0) << "away from the player at " << c.distance;
            EXPECT_EQ(v.z, 0.0f) << "backing off along x only";
            EXPECT_NEAR(v.x, enemy->walkBackwardSpeed, 1e-4);
        }
    }
}

TEST_F(EnemyTest, AWalkOverALedgeStopsUnlessCliffsAreIgnored) {
    loadArena();
    game::EnemyAI* enemy = spawnEnemy(-4.7f, 0, false);
    // The decision loop is switched off before any frame runs, as it could otherwise walk the
    // enemy from its place 0.3 inside the edge before the probe is tested.
    enemy->enableAI = false;
    placePlayer({-9, 0, 0});  // beyond the floor's edge at x = -5
    step(3);
    // Both cases use the same enemy, so the second also shows that a cliffSpotted left true by the
    // first is cleared again. The player is 4.3 away and the range 1.4, so only the ledge can hold
    // the enemy back.
    for (const bool ignore : {false, true}) {
        enemy->ignoreCliffs = ignore;
        enemy->enemyState = UNITSTATE::IDLE;
        enemy->GetDistanceToTarget();
        enemy->WalkTo(1.4f, 0);
        EXPECT_EQ(enemy->cliffSpotted, !ignore);
        EXPECT_EQ(enemy->fixedVelocity.x, ignore ? -enemy->walkSpeed : 0.0f) << "ignoreCliffs " << ignore;
    }
}

TEST_F(EnemyTest, ANameListWithCrLfLineEndsNeverGivesAnEmptyName) {
    // Split at the line feed alone, this text would give names ending in a carriage return and an
    // empty one after the last line end.
    engine::addText(resources(), "Names", "Rex\r\nMara\r\n");
    loadArena();
    game::EnemyAI* enemy = spawnEnemy(0);
    enemy->enemyNamesList = engine::loadText(resources(), "Names");
    std::set<std::string> seen;
    // Fixed seeds make the draws repeatable. Comparing the whole set proves both that each name
    // turns up and that nothing else does.
    for (std::uint64_t seed = 0; seed < 200; ++seed) {
        engine::Random::seed(seed);
        seen.insert(enemy->GetRandomName());
    }
    EXPECT_EQ(seen, (std::set<std::string>{"Rex", "Mara"}));
    enemy->enemyNamesList = nullptr;
    EXPECT_EQ(enemy->GetRandomName(), "") << "no list, no name";
}

TEST_F(EnemyTest, AnUnknownNameListIsAContentErrorNamingTheFileAndTheField) {
    resources().addTemplate("Nameless", R"({"name": "Nameless", "components": [{"type": "EnemyAI", "fields": {"enemyNamesList": "Nope"}}]})");
    loadArena();
    EXPECT_FALSE(world().spawn("Nameless"));
    EXPECT_NE(world().lastSpawnError().find("enemyNamesList"), std::string::npos) << world().lastSpawnError();
    EXPECT_NE(world().lastSpawnError().find("no text named 'Nope'"), std::string::npos) << world().lastSpawnError();
}

TEST_F(EnemyTest, NoAttackStartsWhileThePlayerJumpsUnlessAirborneAttacksAreAllowed) {
    loadArena();
    auto* movement = player().addComponent<game::PlayerMovement>();
    game::EnemyAI* enemy = spawnEnemy(0);
    placePlayer({-1, 0, 0});
    movement->jumpInProgress = true;
    // No test code calls ATTACK here: the enemy's own loop is left on and has to decide. The
    // second half changes only the flag, so the attack that follows is due to it alone.
    step(120);
    EXPECT_TRUE(trace_.of("attack").empty()) << "in range for 2 s, the player in the air";
    enemy->AttackPlayerAirborne = true;
    step(2);
    EXPECT_EQ(trace_.of("attack").size(), 1u);
}

TEST_F(EnemyTest, AnEmptyAttackListStartsNoAttackAndSaysSoOnce) {
    loadArena();
    game::EnemyAI* enemy = spawnEnemy(0);
    enemy->AttackList.clear();
    // WALK is set beforehand so that a change to ATTACK, or a fall back to IDLE, would show.
    enemy->enemyState = UNITSTATE::WALK;
    enemy->ATTACK();
    enemy->ATTACK();
    EXPECT_EQ(enemy->enemyState, UNITSTATE::WALK);
    EXPECT_FALSE(enemy->lastAttack);
    int lines = 0;
    for (const auto& l : log_.lines()) lines += l.text == "No attacks in the AttackList of TestEnemy";
    EXPECT_EQ(lines, 1);
}

TEST_F(EnemyTest, ADeadEnemysLateHitFrameStrikesNobody) {
    loadArena();
    game::EnemyAI* enemy = spawnEnemy(0);
    enemy->SetEnemyTactic(ENEMYTACTIC::STANDSTILL);
    placePlayer({-1, 0, 0});
    step(2);
    enemy->ATTACK();
    // The death falls between the start of the Jab and its hit frame. The player stands within the
    // Jab's reach, so an empty hit list is due to the death and not to the distance.
    enemy->getComponent<game::HealthSystem>()->SubstractHealth(5000);
    ASSERT_TRUE(enemy->isDead);
    enemy->CheckForHit();
    step(30);  // and the animation's own hit frame, had it still played
    EXPECT_TRUE(target().hits.empty());
}

}  // namespace
