// Every arena the level can pick, on the game's own content: walls on all four sides, floor wherever the
// game camera looks down, and the real player unit, steered through the level's input manager, stays on
// the floor whichever way it is pushed.
#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "GameWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "game/input/InputManager.h"
#include "game/level/game_starter.h"
#include "game/meta/game_data.h"

namespace {

using engine::Bounds;
using engine::Vec3;

// The arenas of the level's list; levels 4 to 20 draw theirs from all but the last at random.
constexpr int kArenaCount = 8;

std::string text(Vec3 v) {
    std::ostringstream out;
    out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return out.str();
}

// How far along the ray it enters the box, if it does.
std::optional<float> entry(const engine::Ray& ray, const Bounds& box) {
    const std::array o{ray.origin.x, ray.origin.y, ray.origin.z};
    const std::array d{ray.direction.x, ray.direction.y, ray.direction.z};
    const Vec3 mn = box.min(), mx = box.max();
    const std::array lo{mn.x, mn.y, mn.z}, hi{mx.x, mx.y, mx.z};
    float nearT = 0, farT = std::numeric_limits<float>::infinity();
    for (std::size_t axis = 0; axis < 3; ++axis) {
        if (d[axis] == 0) {
            if (o[axis] < lo[axis] || o[axis] > hi[axis]) return std::nullopt;
            continue;
        }
        float t0 = (lo[axis] - o[axis]) / d[axis], t1 = (hi[axis] - o[axis]) / d[axis];
        if (t0 > t1) std::swap(t0, t1);
        nearT = std::max(nearT, t0);
        farT = std::min(farT, t1);
        if (nearT > farT) return std::nullopt;
    }
    return nearT;
}

class ArenaFixture : public testing_support::ContentTest {
protected:
    // Level 1 from its start panel, started, standing in the arena at `index` of the level's list (put in
    // place of level 1's own), with the unit settled on the ground.
    void startLevel(int index) {
        game::game_data::Instance(world()).level_no = 1;
        loadWithoutWaves("1");
        step();
        auto* starter = world().findComponent<game::game_starter>();
        ASSERT_TRUE(starter);
        ASSERT_LT(index, static_cast<int>(starter->levels.size()));
        // Spawned copies are named uniquely for the run, so a restarted level's arena is "Arena1 2" and so on.
        arena_ = nullptr;
        for (engine::Entity* root : world().roots())
            if (root->name().starts_with("Arena1") && root->findChild("Ground") && !root->destroyQueued()) arena_ = root;
        ASSERT_TRUE(arena_);
        if (index != 1) {
            arena_->destroy();
            arena_ = world().spawn(starter->levels[static_cast<std::size_t>(index)].name, {}, engine::Quat::identity());
            ASSERT_TRUE(arena_) << "arena " << index;
        }
        click("start_btn");
        step(5);
        engine::Entity* ground = world().find(arena_->name() + "/Ground");
        ASSERT_TRUE(ground);
        floor_ = ground->getComponent<engine::BoxCollider>()->bounds();
        ASSERT_TRUE(player());
    }
    void steer(float x, float y) {
        world().input().setAxis(engine::Name("Joypad Left-Right"), x);
        world().input().setAxis(engine::Name("Joypad Up-Down"), y);
    }
    void jump() {
        world().input().pressKey(game::InputManager::joypadButton(0));
        step();
        world().input().releaseKey(game::InputManager::joypadButton(0));
    }
    bool overFloor(Vec3 p) const {
        const Vec3 lo = floor_.min(), hi = floor_.max();
        return p.x >= lo.x && p.x <= hi.x && p.z >= lo.z && p.z <= hi.z;
    }
    // Runs for `seconds` of game time; where the unit first leaves the floor (its footprint past an edge,
    // its feet below the top or more than `highest` above it), or "" when it never does.
    std::string leavesFloor(double seconds, float highest) {
        const float radius = player()->getComponent<engine::CapsuleCollider>()->radius;
        const float top = floor_.max().y;
        const float sink = 0.25f;  // a turn may lift and drop the feet a little; a fall goes far deeper
        const double until = world().time().timeAsDouble() + seconds;
        for (int frame = 0; world().time().timeAsDouble() < until; ++frame) {
            step();
            const Vec3 p = player()->transform().position();
            const bool footprintOnFloor = overFloor(p + Vec3{radius, 0, radius}) && overFloor(p - Vec3{radius, 0, radius});
            if (p.y < top - sink || p.y > top + highest || !footprintOnFloor)
                return "at frame " + std::to_string(frame) + " the unit stands at " + text(p) + ", off the floor " +
                       text(floor_.min()) + " to " + text(floor_.max());
        }
        return "";
    }

    engine::Entity* arena_ = nullptr;
    Bounds floor_;
};

class ArenaBoundsTest : public ArenaFixture, public ::testing::WithParamInterface<int> {};

TEST_P(ArenaBoundsTest, AUnitPushedEveryWayForTwentySecondsStaysOnTheFloor) {
    constexpr std::array<std::pair<int, int>, 8> directions{
        {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}}};
    for (const auto& [x, y] : directions) {
        SCOPED_TRACE("stick (" + std::to_string(x) + ", " + std::to_string(y) + ")");
        startLevel(GetParam());
        if (HasFatalFailure()) return;
        steer(static_cast<float>(x), static_cast<float>(y));
        EXPECT_EQ(leavesFloor(20, 0.25f), "");
        EXPECT_GT(player()->transform().position().length(), 1.0f) << "the unit walked";
        steer(0, 0);
    }
}

// A missing wall shows as a ray along the floor that meets nothing on "Environment" before the floor ends.
TEST_P(ArenaBoundsTest, WallsCloseTheFloorOnAllFourSides) {
    startLevel(GetParam());
    if (HasFatalFailure()) return;
    const engine::LayerMask environment = engine::LayerMask::of({"Environment"});
    const float height = 2.5f;  // above the props, below the walls' tops
    const Vec3 lo = floor_.min();
    struct Lane {
        Vec3 from, direction;
    };
    std::vector<Lane> lanes;
    for (float z : {lo.z + 1.5f, 0.0f, 5.0f})
        for (float dx : {-1.0f, 1.0f}) lanes.push_back({{0, height, z}, {dx, 0, 0}});
    for (float x : {-12.0f, 0.0f, 12.0f})
        for (float dz : {-1.0f, 1.0f}) lanes.push_back({{x, height, 0}, {0, 0, dz}});
    for (const Lane& lane : lanes) {
        const auto hit = engine::PhysicsWorld::of(world()).raycast(lane.from, lane.direction, 100, environment);
        if (!hit) {
            ADD_FAILURE() << "nothing stops a unit going " << text(lane.direction) << " from " << text(lane.from);
            continue;
        }
        EXPECT_TRUE(overFloor(hit->point)) << "the wall at " << text(hit->point) << " stands beyond the floor";
    }
}

// Every pixel that looks down at the ground shows the floor's top, or a drawn wall or prop in front of it.
TEST_P(ArenaBoundsTest, TheFloorFillsTheCameraViewBelowTheHorizon) {
    startLevel(GetParam());
    if (HasFatalFailure()) return;
    const engine::Camera* camera = engine::Camera::main(world());
    ASSERT_TRUE(camera);
    std::vector<Bounds> drawn;
    for (auto* r : arena_->getComponentsInChildren<engine::MeshRenderer>())
        if (&r->entity() != world().find(arena_->name() + "/Ground")) drawn.push_back(r->bounds());
    const auto& screen = engine::RenderSystem::of(world());
    const float w = static_cast<float>(screen.screenWidth()), h = static_cast<float>(screen.screenHeight());
    constexpr int columns = 32, rows = 18;
    int downward = 0;
    std::vector<std::string> uncovered;
    for (int i = 0; i <= columns; ++i)
        for (int j = 0; j <= rows; ++j) {
            const engine::Vec2 pixel{w * static_cast<float>(i) / columns, h * static_cast<float>(j) / rows};
            const engine::Ray ray = camera->screenPointToRay(pixel);
            if (ray.direction.y >= 0) continue;  // sky
            ++downward;
            const float t = (floor_.max().y - ray.origin.y) / ray.direction.y;
            const Vec3 p = ray.origin + ray.direction * t;
            const bool hidden = std::any_of(drawn.begin(), drawn.end(), [&](const Bounds& b) {
                const auto at = entry(ray, b);
                return at && *at < t;
            });
            if (!overFloor(p) && !hidden)
                uncovered.push_back("pixel (" + std::to_string(static_cast<int>(pixel.x)) + ", " +
                                    std::to_string(static_cast<int>(pixel.y)) + ") sees " + text(p));
        }
    EXPECT_TRUE(uncovered.empty()) << uncovered.size() << " pixels look past the floor, the first " << uncovered.front();
    EXPECT_GT(downward, 0) << "the camera looks down at the ground";
}

// A unit that turns round in the air swings its body through the vertical for a moment; beside the back
// or the front wall that pushes it deep into the wall, and a thin wall let it out behind, off the floor.
// All arenas share their walls, so one level shows it.
class WallTurnTest : public ArenaFixture {};

TEST_F(WallTurnTest, TurningRoundInTheAirBesideAWallKeepsTheUnitInside) {
    for (int depth : {1, -1})
        for (float side : {0.5f, -0.5f})
            for (int frames = 48; frames <= 54; frames += 2) {
                std::ostringstream trace;
                trace << "stick (" << side << ", " << depth << "), turning " << frames << " frames into the jump";
                SCOPED_TRACE(trace.str());
                startLevel(1);
                if (HasFatalFailure()) return;
                steer(side, static_cast<float>(depth));
                step(240);  // at the wall
                jump();
                step(frames);
                steer(-2 * side, 0);
                EXPECT_EQ(leavesFloor(3, 3), "");
                steer(0, 0);
            }
}

class ArenaListTest : public testing_support::ContentTest {};

TEST_F(ArenaListTest, TheCheckedArenasAreEveryArenaTheLevelCanPick) {
    load("1");
    EXPECT_EQ(static_cast<int>(world().findComponent<game::game_starter>()->levels.size()), kArenaCount);
}

INSTANTIATE_TEST_SUITE_P(EveryArena, ArenaBoundsTest, ::testing::Range(0, kArenaCount),
                         [](const auto& arena) { return "Arena" + std::to_string(arena.param); });

}  // namespace
