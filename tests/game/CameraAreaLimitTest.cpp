// The level camera held inside the arena by its fight area, on the game's own content: in every arena the
// level can pick, the player walked hard against either side wall leaves the camera within its limit, and
// the wall at the player's line sits at the edge of the screen, never inside it; a cleared wave's area
// still holds the camera, and only an area that is gone lets it go.
#include <array>
#include <cmath>
#include <stdexcept>
#include <string>

#include "GameWorld.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "game/core/HealthSystem.h"
#include "game/enemies/EnemyWaveSystem.h"
#include "game/level/CameraFollow.h"
#include "game/level/game_starter.h"
#include "game/meta/game_data.h"

namespace {

using engine::Vec3;
using game::CameraFollow;

// Levels 0 to 3 pick their own arena and level 21 the last one (game_starter::environmentIndex).
constexpr std::array kArenaLevels{0, 1, 2, 3, 21};

class CameraAreaLimitTest : public testing_support::ContentTest {
protected:
    void startLevel(int level, bool withWaves) {
        game::game_data::Instance(world()).level_no = level;
        if (withWaves)
            load("1");
        else
            loadWithoutWaves("1");
        step();
        click("start_btn");
        step();
        auto* starter = world().findComponent<game::game_starter>();
        ASSERT_TRUE(starter);
        const int index = game::game_starter::environmentIndex(level, static_cast<int>(starter->levels.size()));
        // Spawned copies are named uniquely for the run, so a restarted level's arena is "Arena0 2" and so on.
        const std::string& arenaName = starter->levels[static_cast<std::size_t>(index)].name;
        arena_.clear();
        for (engine::Entity* root : world().roots())
            if (root->name().starts_with(arenaName) && root->findChild("Ground") && !root->destroyQueued()) arena_ = root->name();
        ASSERT_FALSE(arena_.empty()) << "level " << level;
        rig_ = world().findComponent<CameraFollow>();
        ASSERT_TRUE(rig_);
        ASSERT_TRUE(rig_->UseWaveAreaCollider && rig_->CurrentAreaCollider) << "the level holds its camera to an area";
        ASSERT_TRUE(player());
    }
    engine::Bounds box(const std::string& child) {
        engine::Entity* e = world().find(arena_ + "/" + child);
        if (!e) throw std::logic_error("no " + arena_ + "/" + child);
        return e->getComponent<engine::BoxCollider>()->bounds();
    }
    float lowest() { return rig_->CurrentAreaCollider->transform().position().x + rig_->AreaColliderViewOffset; }
    float camera() { return rig_->transform().position().x; }

    // A stick to the right walks towards smaller x, at the right-hand wall.
    struct Side {
        float stick;
        const char* wall;
    };
    static constexpr std::array kSides{Side{1, "WallRight"}, Side{-1, "WallLeft"}};

    // Walks the player hard against the side's wall for `seconds`; every frame the camera keeps within
    // its limit and the wall's foot at the player's line shows at or beyond the screen's edge. Returns
    // how far past the edge the wall's foot shows at the end, in screen widths.
    float walkAgainstWall(const Side& side, double seconds) {
        const engine::Bounds wall = box(side.wall);
        const float inner = side.stick > 0 ? wall.max().x : wall.min().x;
        const float floorTop = box("Ground").max().y;
        const engine::Camera* view = engine::Camera::main(world());
        const float width = static_cast<float>(engine::RenderSystem::of(world()).screenWidth());
        world().input().setAxis(engine::Name("Joypad Left-Right"), side.stick);
        float past = 0;
        const double until = world().time().timeAsDouble() + seconds;
        for (int frame = 0; world().time().timeAsDouble() < until; ++frame) {
            step();
            EXPECT_TRUE(camera() >= lowest() && camera() <= rig_->MinLeft)
                << "frame " << frame << ": the camera at x = " << camera() << ", its limit " << lowest() << " to " << rig_->MinLeft;
            const Vec3 foot{inner, floorTop, player()->transform().position().z};
            const float x = view->worldToScreenPoint(foot).x;
            past = side.stick > 0 ? (x - width) / width : -x / width;
            EXPECT_GE(past, 0.0f) << "frame " << frame << ": the wall's foot shows inside the screen at x = " << x;
            if (HasFailure()) break;
        }
        world().input().setAxis(engine::Name("Joypad Left-Right"), 0);
        return past;
    }

    std::string arena_;
    CameraFollow* rig_ = nullptr;
};

TEST_F(CameraAreaLimitTest, AtEitherWallOfEveryArenaTheWallStandsAtTheScreensEdge) {
    for (int level : kArenaLevels)
        for (const Side& side : kSides) {
            SCOPED_TRACE("level " + std::to_string(level) + ", " + side.wall);
            startLevel(level, false);
            if (HasFatalFailure()) return;
            const float past = walkAgainstWall(side, 7);
            EXPECT_FLOAT_EQ(camera(), side.stick > 0 ? lowest() : rig_->MinLeft) << "held at the limit";
            EXPECT_LT(past, 0.01f) << "the camera stops with the wall at the edge, not well short of it";
            EXPECT_LT(std::abs(player()->transform().position().x - (side.stick > 0 ? box(side.wall).max().x : box(side.wall).min().x)), 1.0f)
                << "the player walked up to the wall";
        }
}

TEST_F(CameraAreaLimitTest, EveryWavesAreaSpansTheFloorFromWallToWall) {
    startLevel(1, true);
    if (HasFatalFailure()) return;
    const float right = box("WallRight").max().x, left = box("WallLeft").min().x;
    const auto& areas = world().findComponent<game::EnemyWaveSystem>()->area_Colliders;
    ASSERT_FALSE(areas.empty());
    for (const auto& area : areas) {
        ASSERT_TRUE(area);
        const auto* collider = area->getComponent<engine::BoxCollider>();
        ASSERT_TRUE(collider) << area->name();
        EXPECT_FALSE(collider->isActiveAndEnabled() && !collider->isTrigger) << area->name() << " must not stop units";
        EXPECT_NEAR(collider->bounds().min().x, right, 1e-4f) << area->name();
        EXPECT_NEAR(collider->bounds().max().x, left, 1e-4f) << area->name();
        EXPECT_NEAR(area->transform().position().x, right, 1e-4f) << area->name() << ": the x the limit reads is the arena's end";
    }
}

// Clearing a wave switches its area off, which opens the way but leaves the reference in place: the
// camera stays held. Only an area that is destroyed ends the limit, for good.
TEST_F(CameraAreaLimitTest, AClearedWavesAreaStillHoldsTheCameraAndOnlyAGoneOneLetsItGo) {
    startLevel(1, true);
    if (HasFatalFailure()) return;
    engine::Entity* first = world().find("EnemyWaves/Area0");
    ASSERT_TRUE(first);
    ASSERT_EQ(rig_->CurrentAreaCollider->entity().name(), "Area0");
    for (int frame = 0; frame < 600 && first->activeSelf(); ++frame) {
        for (engine::Entity* e : world().findAllWithTag(engine::Name("Enemy")))
            e->getComponent<game::HealthSystem>()->SubstractHealth(100000);
        step();
    }
    ASSERT_FALSE(first->activeSelf()) << "the first wave was cleared";
    EXPECT_GE(walkAgainstWall(kSides[0], 6), 0.0f);
    EXPECT_TRUE(rig_->UseWaveAreaCollider);
    const float held = lowest();
    EXPECT_FLOAT_EQ(camera(), held);

    first->destroy();
    step(2);
    EXPECT_FALSE(rig_->CurrentAreaCollider);
    EXPECT_FALSE(rig_->UseWaveAreaCollider);
    world().input().setAxis(engine::Name("Joypad Left-Right"), 1);
    step(120);
    EXPECT_LT(camera(), held - 1.0f) << "free to follow the player past the old limit";
}

}  // namespace
