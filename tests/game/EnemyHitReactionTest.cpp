// How enemies take blows: blocks, hit reactions, knockdowns, blows on the ground and the killing blow.
#include "EnemyFixture.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Widgets.h"
#include "game/core/HealthBar.h"

namespace {

using enemy_fixture::EnemyTest;
using game::DIRECTION;
using game::ENEMYTACTIC;
using game::UNITSTATE;

class EnemyHitTest : public EnemyTest {
protected:
    game::EnemyAI* enemy = nullptr;
    game::HealthSystem* health = nullptr;
    void SetUp() override {
        loadArena();
        enemy = spawnEnemy(0);
        enemy->enableAI = false;  // still: only the blows act
        health = enemy->getComponent<game::HealthSystem>();
        placePlayer({-1, 0, 0});
        // Cleared last, so that the trace starts with the test's own blows.
        trace_.clear();
    }
    // Runs frames until the enemy is in `state` or `seconds` have gone; the time it took.
    float until(UNITSTATE state, float seconds = 10) {
        // Running out of time is not a failure here: the caller has to check the state itself
        // where that matters. If the enemy is already in the state, no frame runs and the result
        // is 0.
        const float start = now();
        while (enemy->enemyState != state && now() - start < seconds) step();
        return now() - start;
    }
};

TEST_F(EnemyHitTest, DefendChanceIsAPercentage) {
    struct Case {
        float chance;
        bool overrideDefence;
        int blocked;  // of 50 blows
    };
    // Chances of 0 and 100 leave nothing to luck, so no seed is needed. The third case shows that
    // DefenceOverride beats even a certain block.
    for (const Case c : {Case{0, false, 0}, Case{100, false, 50}, Case{100, true, 0}}) {
        enemy->defendChance = c.chance;
        trace_.clear();
        const int hpBefore = health->CurrentHp;
        for (int i = 0; i < 50; ++i) {
            // The state is put back by hand, as no frames run between blows and the last reaction
            // would still be on. Alternating the two shows that an enemy can block both standing
            // and walking.
            enemy->enemyState = i % 2 ? UNITSTATE::WALK : UNITSTATE::IDLE;
            game::DamageObject d = blow(1);
            d.DefenceOverride = c.overrideDefence;
            enemy->Hit(d);
            EXPECT_EQ(enemy->enemyState, c.blocked ? UNITSTATE::DEFEND : UNITSTATE::HIT);
        }
        int blocked = 0;
        for (const auto& l : trace_.of("hit")) blocked += l.find("result='blocked'") != std::string::npos;
        EXPECT_EQ(blocked, c.blocked) << "chance " << c.chance << " override " << c.overrideDefence;
        EXPECT_EQ(hpBefore - health->CurrentHp, 50 - c.blocked) << "a blocked blow takes nothing";
    }
}

TEST_F(EnemyHitTest, APlainHitTurnsTheEnemyToItsAttackerAndRecovers) {
    placePlayer({2, 0, 0});
    enemy->Hit(blow(4));
    EXPECT_EQ(enemy->enemyState, UNITSTATE::HIT);
    // The player is at x = 2, and Left is the side of +x here.
    EXPECT_EQ(enemy->currentDirection, DIRECTION::Left);
    EXPECT_EQ(trace_.of("hit"), std::vector<std::string>{"hit attacker='Player' target='TestEnemy' damage=4 result='hit' hp=996"});
    EXPECT_EQ(countNamed("HitEffect"), 1);
    EXPECT_NEAR(until(UNITSTATE::IDLE), enemy->hitRecoveryTime, 1.5 / 60);
}

TEST_F(EnemyHitTest, AKillingBlowHasItsEffectsButNoReactionAndTheDeadGoTwoSecondsLater) {
    health->CurrentHp = 5;
    // The raw enemy pointer dangles once the body is destroyed. The Ref turns false instead, so
    // after the last steps only it and the trace are used.
    const engine::Ref<engine::Entity> body(&enemy->entity());
    int destroyed = 0;
    auto counting = game::EnemyActions::OnUnitDestroy.subscribe([&](engine::Entity*) { ++destroyed; });
    enemy->Hit(blow(8, /*knockDown=*/true));
    EXPECT_EQ(countNamed("HitEffect"), 1) << "the spark shows";
    EXPECT_EQ(enemy->enemyState, UNITSTATE::DEATH) << "no knockdown on a killing blow";
    EXPECT_EQ(body->tag(), engine::Name("Dead"));
    EXPECT_EQ(body->layer(), engine::Layers::Default);
    EXPECT_EQ(trace_.of("hit").back(), "hit attacker='Player' target='TestEnemy' damage=8 result='kill' hp=0");

    // More blows on the body (a strike on everything, a hit that finds it at 0) announce the death again.
    health->SubstractHealth(10);
    health->SubstractHealth(10);
    EXPECT_EQ(trace_.of("death").size(), 1u);
    EXPECT_EQ(destroyed, 1) << "one kill is counted once";

    step(60);
    EXPECT_EQ(enemy->enemyState, UNITSTATE::DEATH) << "the dead are not readied";
    // With the 60 frames before, 119 have run, or 1.98 s, and the body must still be there. Two
    // more make 121, or 2.02 s, and it must be gone.
    step(59);
    EXPECT_TRUE(body);
    step(2);
    EXPECT_FALSE(body) << "gone 2 s after its death";
    EXPECT_EQ(trace_.of("destroy"), std::vector<std::string>{"destroy unit='TestEnemy'"});
}

TEST_F(EnemyHitTest, AKnockdownLaunchesAwayFromTheInflictorThenLiesAndStandsUp) {
    placePlayer({2, 0, 0});  // the enemy turns Left, to the player, and flies towards -x
    enemy->Hit(blow(3, /*knockDown=*/true));
    EXPECT_EQ(enemy->enemyState, UNITSTATE::KNOCKDOWN);
    step(3);
    auto* rb = enemy->getComponent<engine::Rigidbody>();
    EXPECT_EQ(enemy->currentDirection, DIRECTION::Left);
    // Checked after only three frames, while the body is still rising and its sideways speed is
    // still close to the force given.
    EXPECT_NEAR(rb->velocity().x, -enemy->KnockbackForce, 0.3);
    EXPECT_GT(rb->velocity().y, 0);
    until(UNITSTATE::KNOCKDOWNGROUNDED, 3);
    ASSERT_EQ(enemy->enemyState, UNITSTATE::KNOCKDOWNGROUNDED);
    EXPECT_LT(enemy->transform().position().x, -0.5f);
    const float lying = until(UNITSTATE::STANDUP);
    // The lying time has only a lower bound, while the stand-up after it is held to a frame and a
    // half.
    EXPECT_GT(lying, enemy->KnockdownTimeout);
    EXPECT_NEAR(until(UNITSTATE::IDLE), enemy->standUpTime, 1.5 / 60);
}

TEST_F(EnemyHitTest, ALyingEnemyIgnoresBlowsOnItsFeetAndAGroundBlowRestartsTheLyingTime) {
    enemy->Hit(blow(3, /*knockDown=*/true));
    until(UNITSTATE::KNOCKDOWNGROUNDED, 4);
    ASSERT_EQ(enemy->enemyState, UNITSTATE::KNOCKDOWNGROUNDED);
    // Half of the 1 s lying time is used up first. A ground blow that merely let the rest run
    // would have the enemy up after about 1 s; starting over takes 1 + 0.5 = 1.5 s.
    step(30);
    const int hp = health->CurrentHp;
    // The spark of the knockdown blow may still be in the world, so the count is compared with
    // this one and not with zero.
    const int sparks = countNamed("HitEffect");
    trace_.clear();
    enemy->Hit(blow(5));
    EXPECT_EQ(health->CurrentHp, hp);
    EXPECT_EQ(enemy->enemyState, UNITSTATE::KNOCKDOWNGROUNDED);
    EXPECT_EQ(countNamed("HitEffect"), sparks);
    EXPECT_EQ(trace_.of("hit"), std::vector<std::string>{"hit attacker='Player' target='TestEnemy' damage=5 result='ignored' hp=997"});

    enemy->Hit(blow(5, false, /*ground=*/true));
    EXPECT_EQ(health->CurrentHp, hp - 5);
    EXPECT_EQ(enemy->enemyState, UNITSTATE::GROUNDHIT);
    // Up after the whole lying time and the stand-up again, counted from the ground blow.
    EXPECT_NEAR(until(UNITSTATE::IDLE), enemy->KnockdownTimeout + enemy->standUpTime, 2.5 / 60);
}

TEST_F(EnemyHitTest, ABlowWithoutAnInflictorSparksAtTheEnemysOwnHeightAndKeepsItsFacing) {
    enemy->TurnToDir(DIRECTION::Left);
    enemy->currentDirection = DIRECTION::Left;
    const engine::Quat facing = enemy->transform().rotation();
    // Without an inflictor there is nobody to turn to and no attacker's height to measure from.
    // The spark must then lie collHeight, 0.5, above the enemy's own position.
    game::DamageObject trap(2, nullptr);
    trap.collHeight = 0.5f;
    enemy->Hit(trap);
    EXPECT_EQ(enemy->enemyState, UNITSTATE::HIT);
    EXPECT_EQ(enemy->currentDirection, DIRECTION::Left);
    EXPECT_NEAR(engine::Quat::angle(enemy->transform().rotation(), facing), 0, 1e-3);
    step();
    const engine::Entity* spark = world().find("HitEffect");
    ASSERT_TRUE(spark);
    EXPECT_NEAR(spark->transform().position().y, enemy->transform().position().y + 0.5f, 1e-3);
}

TEST_F(EnemyHitTest, AKnockdownThatCannotLiftTheBodyGivesUpWaitingAndGoesOn) {
    // Waits for the body to rise and to fall again would never be met here. Only their caps let
    // the knockdown go on to lying and standing up.
    enemy->KnockdownUpForce = 0;  // the body never leaves the ground, nor rises
    enemy->KnockbackForce = 0;
    enemy->Hit(blow(3, /*knockDown=*/true));
    until(UNITSTATE::KNOCKDOWNGROUNDED, 10);
    EXPECT_EQ(enemy->enemyState, UNITSTATE::KNOCKDOWNGROUNDED) << "lying after the capped waits";
    until(UNITSTATE::IDLE, 5);
    EXPECT_EQ(enemy->enemyState, UNITSTATE::IDLE);
}

TEST_F(EnemyHitTest, AStruckEnemyKeepingItsDistanceEngages) {
    game::EnemyAI* other = spawnEnemy(2);
    // With a single slot the blow has to swap the two roles: the struck enemy takes the slot and
    // the first one gives it up.
    game::EnemyManager::SetEnemyTactics();  // one slot: the first enemy engages, the other keeps its distance
    ASSERT_EQ(other->enemyTactic, ENEMYTACTIC::KEEPMEDIUMDISTANCE);
    other->Hit(blow(1));
    EXPECT_EQ(other->enemyTactic, ENEMYTACTIC::ENGAGE);
    EXPECT_EQ(enemy->enemyTactic, ENEMYTACTIC::KEEPMEDIUMDISTANCE);
}

TEST_F(EnemyHitTest, TheEnemyBarNamesTheStruckEnemyAndHidesAfterItsKillingBlow) {
    auto* bar = world().createEntity("bar")->addComponent<game::HealthBar>();
    bar->enemy_image_bar_to_fill = world().createEntity("fill")->addComponent<engine::Image>();
    bar->HpSlider = world().createEntity("slider")->addComponent<engine::Slider>();
    bar->nameField = world().createEntity("name")->addComponent<engine::Text>();
    enemy->enemyName = "Rook";
    enemy->Hit(blow(400));
    EXPECT_EQ(bar->nameField->text, "Rook");
    EXPECT_FLOAT_EQ(bar->enemy_image_bar_to_fill->fillAmount, 0.6f);
    // Puts the enemy back to IDLE, so that the second blow does not land during the reaction to
    // the first. The blows take 400 and then 600 of 1000: the bar goes to 0.6 and then exactly to
    // 0.
    enemy->enemyState = UNITSTATE::IDLE;
    enemy->Hit(blow(600));
    ASSERT_TRUE(enemy->isDead);
    EXPECT_FLOAT_EQ(bar->enemy_image_bar_to_fill->fillAmount, 0.0f) << "the bar shows the dead enemy empty";
    // 125 frames are 2.08 s, just past the 2 s after which the bar hides.
    step(125);
    EXPECT_FALSE(bar->HpSlider->entity().activeSelf()) << "and hides 2 s later";
    EXPECT_TRUE(bar->nameField->text.empty());
}

}  // namespace
