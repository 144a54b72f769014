// An enemy knocked down against a wall: the wall it is thrown into is no floor to push off from, so it
// rises and falls as on open ground and lands on its own side.
#include <algorithm>

#include "EnemyFixture.h"

namespace {

using game::UNITSTATE;

class EnemyKnockdownWallTest : public enemy_fixture::EnemyTest {};

TEST_F(EnemyKnockdownWallTest, AnEnemyThrownIntoAWallDoesNotClimbIt) {
    // A wall 4 m high whose face touches the enemy's right side; the player strikes from the left.
    loadArena(R"({"name": "Wall", "layer": "Environment", "position": [0.85, 2, 0],
                  "components": [{"type": "BoxCollider", "fields": {"size": [1, 4, 10]}}]})");
    game::EnemyAI* enemy = spawnEnemy(0);
    ASSERT_TRUE(enemy);
    enemy->enableAI = false;
    placePlayer({-1, 0, 0});

    enemy->Hit(blow(3, /*knockDown=*/true));
    float highest = 0;
    for (int frame = 0; frame < 600 && enemy->enemyState != UNITSTATE::KNOCKDOWNGROUNDED; ++frame) {
        step();
        highest = std::max(highest, enemy->transform().position().y);
    }
    ASSERT_EQ(enemy->enemyState, UNITSTATE::KNOCKDOWNGROUNDED);
    // KnockdownUpForce 5 lifts a body about 1.3 m on open ground.
    EXPECT_LT(highest, 2.0f) << "pushed up the wall";
    EXPECT_LT(enemy->transform().position().x, 0.35f) << "over the wall";
    EXPECT_LT(enemy->transform().position().y, 0.5f) << "landing on the floor, not on the wall";
}

}  // namespace
