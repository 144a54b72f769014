// The roster on the game's own content: every enemy template builds, can reach the player and attacks with
// the clips it names; a practice dummy takes blows and never fights back.
#include <algorithm>
#include <set>

#include "GameWorld.h"
#include "TraceRecorder.h"
#include "engine/animation/Animator.h"
#include "game/core/HealthSystem.h"
#include "game/core/UnitAnimator.h"
#include "game/enemies/EnemyAI.h"
#include "game/enemies/EnemyWaveSystem.h"

namespace {

using game::EnemyAI;
using game::UNITSTATE;

// Each entry is both the name of a template to spawn and the rosterName that the template must
// carry.
const char* const roster[] = {"Brawler", "Kicker", "Guard", "Bruiser", "Champion", "Boss", "Dummy"};

class EnemyRosterTest : public testing_support::ContentTest {
protected:
    // The result can be null, so callers assert it before use. MaxAttackers is set to 8, more than
    // the seven names in the roster, so no enemy is held back for want of a slot.
    engine::Entity* startLevel() {
        loadWithoutWaves("1");
        step();
        click("start_btn");
        // Only the enemies a test spawns fight, and all of them may engage.
        world().findComponent<game::EnemyWaveSystem>(true)->MaxAttackers = 8;
        step(5);
        return player();
    }
    EnemyAI* spawnAt(const char* name, engine::Vec3 at) {
        engine::Entity* e = world().spawn(name, at, engine::Quat::identity());
        // A failed spawn is reported but does not end the test; the null result leaves that to the
        // caller's ASSERT.
        EXPECT_TRUE(e) << name << ": " << world().lastSpawnError();
        return e ? e->getComponent<EnemyAI>() : nullptr;
    }
};

TEST_F(EnemyRosterTest, EveryEnemyBuildsWithItsLookANameAndAttacksItCanLand) {
    engine::Entity* hero = startLevel();
    ASSERT_TRUE(hero);
    const engine::Vec3 p = hero->transform().position();
    float x = 3;
    for (const char* name : roster) {
        SCOPED_TRACE(name);
        // x grows before it is used, so the enemies stand in a row from 4.5 to 13.5 beyond the
        // player, 1.5 apart.
        EnemyAI* enemy = spawnAt(name, p + engine::Vec3{x += 1.5f, 0, 0});
        ASSERT_TRUE(enemy);
        step();
        EXPECT_EQ(enemy->rosterName, name);
        EXPECT_EQ(enemy->entity().tag(), engine::Name("Enemy"));
        ASSERT_TRUE(enemy->animator) << "the Graphics child carries the bridge";
        EXPECT_EQ(enemy->animator->entity().name(), "Graphics");
        EXPECT_FALSE(enemy->enemyName.empty());
        // An engaging enemy stands up to attackRangeDistance off the player's line, and must still reach.
        EXPECT_GT(enemy->hitZRange / 2, enemy->attackRangeDistance);
        ASSERT_FALSE(enemy->AttackList.empty());
        float longest = 0;
        for (const auto& attack : enemy->AttackList) {
            longest = std::max(longest, attack.duration);
            // An attack whose trigger the controller lacks could not start its clip, and with it
            // would go the hit frame.
            EXPECT_TRUE(enemy->animator->animator->hasParameter(engine::Name(attack.animTrigger)))
                << attack.animTrigger;
        }
        // The clip's own end comes after the timer's; the next attack must start after both.
        EXPECT_GT(enemy->attackInterval, longest + 0.05f) << "after the per-enemy variation too";
    }
}

TEST_F(EnemyRosterTest, EnemiesFannedOutInDepthAllReachThePlayerAndAttack) {
    engine::Entity* hero = startLevel();
    ASSERT_TRUE(hero);
    testing_support::TraceRecorder trace;
    const engine::Vec3 p = hero->transform().position();
    std::vector<EnemyAI*> enemies;
    // All three start at the same point, so any distance between them in depth comes from their
    // own behaviour.
    for (const char* name : {"Brawler", "Kicker", "Guard"}) enemies.push_back(spawnAt(name, p + engine::Vec3{-4, 0, 0}));  // clear of level 1's crate
    std::set<const EnemyAI*> attacked;
    // The limit is 600 frames, or 10 s, but the loop ends as soon as each enemy has been seen
    // attacking. The set holds an enemy once, however often it attacks.
    for (int i = 0; i < 60 * 10 && attacked.size() < enemies.size(); ++i) {
        step();
        for (const EnemyAI* e : enemies)
            if (e->enemyState == UNITSTATE::ATTACK) attacked.insert(e);
    }
    EXPECT_EQ(attacked.size(), enemies.size()) << "every engaging enemy reaches attack range, the widest spread too";
    // Guards the test itself: were the Guard's spread small, reaching the player would prove
    // nothing about wide spreads.
    EXPECT_GE(enemies[2]->ZSpread, 1.3f) << "well beyond the default attack depth of 1.0 either side";
    for (const EnemyAI* e : enemies) {
        const engine::Entity& look = e->animator->entity();
        const float faceAhead = look.findChild("Head/Face")->transform().position().x - look.findChild("Head")->transform().position().x;
        const float towardsPlayer = hero->transform().position().x - e->transform().position().x;
        // Both differences are taken along x, and their product is positive only when they have
        // the same sign. The check therefore holds on whichever side of the player the enemy ends
        // up.
        EXPECT_GT(faceAhead * towardsPlayer, 0) << e->rosterName << " looks at the player it fights";
    }
}

TEST_F(EnemyRosterTest, TheDummyTakesBlowsAndNeverFightsBack) {
    engine::Entity* hero = startLevel();
    ASSERT_TRUE(hero);
    testing_support::TraceRecorder trace;
    EnemyAI* dummy = spawnAt("Dummy", hero->transform().position() + engine::Vec3{1, 0, 0});
    ASSERT_TRUE(dummy);
    // A full second with the player 1 away gives the dummy time to attack unprovoked. The 5 s
    // after the blow cover the knockdown, the standing up and any answer to it.
    step(60);
    game::DamageObject punch(25, hero);
    punch.knockDown = true;
    dummy->Hit(punch);
    step(60 * 5);
    EXPECT_TRUE(trace.of("attack").empty());
    EXPECT_EQ(dummy->enemyState, UNITSTATE::IDLE) << "down and up again";
    EXPECT_EQ(dummy->getComponent<game::HealthSystem>()->CurrentHp, 100000 - 25);
    EXPECT_EQ(trace.of("hit").size(), 1u);
}

}  // namespace
