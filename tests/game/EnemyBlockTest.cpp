// An enemy's block on the game's own content ends with its clip, even when the blow lands in the frame in
// which the enemy had just made itself ready (its decision loop runs before the blow, in the same frame).
#include "GameWorld.h"
#include "game/core/DamageObject.h"
#include "game/enemies/EnemyAI.h"
#include "game/enemies/EnemyWaveSystem.h"

namespace {

using game::UNITSTATE;

class EnemyBlockTest : public testing_support::ContentTest {};

TEST_F(EnemyBlockTest, ABlockRightAfterReadyStillEndsWithItsClip) {
    loadWithoutWaves("1");
    step();
    click("start_btn");
    step(5);
    ASSERT_TRUE(player());
    engine::Entity* e = world().spawn("Guard", player()->transform().position() + engine::Vec3{4, 0, 0}, engine::Quat::identity());
    ASSERT_TRUE(e) << world().lastSpawnError();
    auto* guard = e->getComponent<game::EnemyAI>();
    guard->enableAI = false;
    guard->defendChance = 100;
    step(30);

    guard->Ready();
    guard->Hit(game::DamageObject(5, player()));
    ASSERT_EQ(guard->enemyState, UNITSTATE::DEFEND);
    step(60);  // the Defend clip is 0.4 s
    EXPECT_EQ(guard->enemyState, UNITSTATE::IDLE) << "the block's end was lost";
}

}  // namespace
