// The small camera behaviours scenes use beside the rig: the noise sway, the orbit follower, the input
// look, the look-at, the plain follower and the start-point spawner.
#include <algorithm>
#include <array>
#include <string>

#include "GameWorld.h"
#include "engine/core/Random.h"
#include "engine/math/Quat.h"
#include "game/level/CameraFollowRotate.h"
#include "game/level/CameraShake.h"
#include "game/level/array_start_pos.h"
#include "game/level/camerarotate.h"

namespace {

using engine::Name;
using engine::Quat;
using engine::Vec3;

// Loads small JSON scenes, steps them by chosen frame lengths and compares where the entities end
// up with results worked out by hand. The two fixtures derived from this one add a scene builder
// each and share its lookups. Steps build on one another: a behaviour's first frame often places
// or moves something, and later checks start from there, so reordering calls changes the expected
// numbers. The noise test needs no world and stands apart. Lookups by path dereference the result
// at once, so a path must name an entity in the loaded scene.
class CameraBehavioursTest : public testing_support::GameTest {
protected:
    engine::Entity& at(const std::string& path) { return *world().find(path); }
    int copiesOf(const std::string& name) {
        return static_cast<int>(std::count_if(world().roots().begin(), world().roots().end(),
                                              [&](const engine::Entity* e) { return e->name().rfind(name, 0) == 0; }));
    }
};

// The frame lengths alternate between 1/60 s and 0.37 s. At speed 40 that makes speed times step
// swing between about 0.67 and 14.8, so the range has to hold for jumps well over 1 as well as for
// small ones.
TEST(NoiseTest, ValuesWanderWithinMinusOneToOne) {
    engine::Random::seed(7);
    for (float speed : {0.5f, 2.0f, 40.0f}) {
        game::Noise noise(speed);
        // The extremes start at the opposite ends, so the first value sets both and the spread
        // comes from real samples alone.
        float lo = 1, hi = -1;
        for (int i = 0; i < 20000; ++i) {
            const float v = noise.next(i % 2 ? 1.0f / 60 : 0.37f);
            ASSERT_GE(v, -1.0f);
            ASSERT_LE(v, 1.0f);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        EXPECT_GT(hi - lo, 0.5f) << "speed " << speed << ": the values move about";
    }
}

// The bound on x and y is the sum of both radii, 2 + 0.5 = 2.5, reached if both sways peak
// together on an axis. The path length is summed frame by frame because a sway can end near its
// start, where the net distance would say little.
TEST_F(CameraBehavioursTest, TheSwayDriftsAroundTheStartWithinBothRadiiAndKeepsItsDepth) {
    loadScene("level", R"({"entities": [{"name": "Cam", "position": [1, 2, 3], "components": [
        {"type": "CameraShake", "fields": {"bigRadius": 2, "smallRadius": 0.5}}]}]})");
    float travelled = 0;
    Vec3 last{1, 2, 3};
    for (int i = 0; i < 600; ++i) {
        step();
        const Vec3 p = at("Cam").transform().position();
        ASSERT_LE(std::abs(p.x - 1), 2.5f);
        ASSERT_LE(std::abs(p.y - 2), 2.5f);
        ASSERT_EQ(p.z, 3.0f);
        travelled += Vec3::distance(p, last);
        last = p;
    }
    EXPECT_GT(travelled, 1.0f);
}

class CameraFollowRotateTest : public CameraBehavioursTest {
protected:
    // The extra fields are spliced in straight after the speed, so the text must be empty or begin
    // with a comma. The counter gives every load its own scene name, which lets one test build the
    // scene repeatedly.
    game::CameraFollowRotate& rotate(const std::string& fields) {
        loadScene("orbit" + std::to_string(++scenes_), R"({"entities": [
            {"name": "Hero", "tag": "Player", "position": [2, 0, 0], "rotation": [0, 90, 0]},
            {"name": "Left", "position": [10, 0, 0], "rotation": [0, 90, 0]},
            {"name": "Right", "position": [-10, 0, 0], "rotation": [0, -90, 0]},
            {"name": "Swing"},
            {"name": "Orbit", "components": [{"type": "CameraFollowRotate", "fields": {
                "left_obj": "Left", "right_obj": "Right", "cam_obj": "Swing", "speed": 6)" +
                           fields + "}}]}]}");
        return *at("Orbit").getComponent<game::CameraFollowRotate>();
    }

private:
    int scenes_ = 0;
};

TEST_F(CameraFollowRotateTest, EachCallTakesOneStepTowardsItsMarkAndOtherValuesDoNothing) {
    game::CameraFollowRotate& orbit = rotate("");
    step(1, 0.1);
    EXPECT_NEAR(at("Swing").transform().position().x, -6, 1e-4f) << "the first frame steps towards the right mark";
    struct Case {
        int direction;
        float x;
    };
    // The cases run in order, each starting where the one before left the swing. Direction 1 goes
    // from -6 towards 10: -6 + 0.6 x 16 = 3.6. Direction -1 then goes towards -10: 3.6 - 0.6 x
    // 13.6 = -4.56. The calls come between frames and rely on the 0.1 s of the last step.
    constexpr std::array cases{Case{0, -6}, Case{2, -6}, Case{1, 3.6f}, Case{-1, -4.56f}};
    for (const Case& c : cases) {
        orbit.change_direction(c.direction);  // a step of speed x dt = 0.6 of the way
        EXPECT_NEAR(at("Swing").transform().position().x, c.x, 1e-4f) << "direction " << c.direction;
    }
    step(5, 0.1);
    EXPECT_NEAR(at("Swing").transform().position().x, -4.56f, 1e-4f) << "nothing repeats a step";
}

TEST_F(CameraFollowRotateTest, AfterTheFrameItSitsAtItsOffsetAndFacesTheTarget) {
    struct Case {
        const char* space;
        Vec3 where;
    };
    // The target faces +x (yawed 90 degrees), so its own forward offset of 5 lands 5 m along +x.
    for (const Case c : {Case{"Self", {7, 1, 0}}, Case{"World", {2, 1, 5}}}) {
        SCOPED_TRACE(c.space);
        // In World space the offset is added unturned: (2, 0, 0) + (0, 1, 5) = (2, 1, 5).
        rotate(std::string(R"(, "offsetPosition": [0, 1, 5], "offsetPositionSpace": ")") + c.space + "\"");
        step();
        const engine::Transform& orbit = at("Orbit").transform();
        EXPECT_NEAR(Vec3::distance(orbit.position(), c.where), 0, 1e-4f);
        const Vec3 toHero = (Vec3{2, 0, 0} - orbit.position()).normalized();
        EXPECT_NEAR(Vec3::dot(orbit.forward(), toHero), 1, 1e-4f);
    }
    // With the look-at off, the target's rotation is what counts, so the check compares the two
    // rotations instead of the direction to the hero.
    rotate(R"(, "offsetPosition": [0, 1, 5], "lookAt": false)");
    step();
    EXPECT_NEAR(Quat::angle(at("Orbit").transform().rotation(), at("Hero").transform().rotation()), 0, 0.01f)
        << "turned as the target is";
}

TEST_F(CameraBehavioursTest, TheLookFollowsMouseYSlowerWhileAimingAndKeepsToItsRange) {
    loadScene("level", R"({"entities": [{"name": "Head", "rotation": [0, 30, 0], "components": [{"type": "camerarotate"}]}]})");
    auto& look = *at("Head").getComponent<game::camerarotate>();
    world().input().setAxis(Name("Mouse Y"), 1);
    step(1, 0.1);  // 1 x 6 x 0.5 x 0.1
    EXPECT_NEAR(look.rotationY, 0.3f, 1e-5f);
    world().input().setAxis(Name("Aim"), 1);
    // The aimed frame adds 0.1 where the frame before added 0.3. The look accumulates, hence 0.4.
    step(1, 0.1);
    EXPECT_NEAR(look.rotationY, 0.4f, 1e-5f) << "aiming turns at aimSens";
    // Euler angles read back here between 0 and 360, so a pitch of -0.4 shows as 359.6.
    const Vec3 angles = at("Head").transform().localRotation().eulerAngles();
    EXPECT_NEAR(angles.x, 360 - 0.4f, 1e-3f) << "a positive look pitches up";
    EXPECT_NEAR(angles.y, 30, 1e-3f) << "the yaw stays";
    world().input().setAxis(Name("Mouse Y"), 5000);
    step(1, 0.1);
    EXPECT_EQ(look.rotationY, 70.0f);
    // The message acts at once, with no frame between: 70 + 20 = 90. The range is applied by the
    // frame's own update, so even a frame without mouse input brings it back to 70.
    at("Head").sendMessage(Name("dorecoil"), 10.0f);
    EXPECT_NEAR(look.rotationY, 70 + 0.1f * 10 * 20, 1e-4f) << "a recoil goes past the range until the next frame";
    world().input().setAxis(Name("Mouse Y"), 0);
    step(1, 0.1);
    EXPECT_EQ(look.rotationY, 70.0f);
}

TEST_F(CameraBehavioursTest, TheLookAtTurnsATenthOfTheWayAFrameAndTheFollowerDrifts) {
    loadScene("level", R"({"entities": [
        {"name": "Hero", "tag": "Player", "position": [10, 0, 0]},
        {"name": "Watcher", "components": [{"type": "look_at_player"}]},
        {"name": "Tail", "components": [{"type": "follow", "fields": {"target": "Hero"}}]}]})");
    step(1, 0.1);  // 0.1 x 5 of the way
    EXPECT_NEAR(at("Tail").transform().position().x, 5, 1e-4f);
    EXPECT_NEAR(Quat::angle(at("Watcher").transform().rotation(), Quat::identity()), 9, 0.01f) << "a tenth of 90 degrees";
    // The share goes by frames: after 101 of them about 90 x 0.9^101 = 0.002 degrees are left,
    // well within the tolerance.
    step(100);
    EXPECT_NEAR(Vec3::dot(at("Watcher").transform().forward(), Vec3::right()), 1, 1e-4f);
}

class StartPointsTest : public CameraBehavioursTest {
protected:
    // Both arguments are JSON arrays written as text. The two start points mirror each other at x
    // = 7 and -7, so a copy's position tells which one it came from.
    game::array_start_pos& spawner(const std::string& points, const std::string& enemies) {
        resources().addTemplate("Grunt", R"({"name": "Grunt"})");
        loadScene("level", R"({"entities": [
            {"name": "Hero", "tag": "Player"},
            {"name": "HeroStart", "position": [-3, 0, 1]},
            {"name": "P0", "position": [7, 0, 0]}, {"name": "P1", "position": [-7, 0, 0]},
            {"name": "Script", "components": [{"type": "array_start_pos", "fields": {
                "player_start_pos": "HeroStart", "enemy_to_spawn": 5, "can_gen": true,
                "enemy_start_pos": )" + points + R"(, "enemy": )" + enemies + "}}]}]}");
        return *at("Script").getComponent<game::array_start_pos>();
    }
};

TEST_F(StartPointsTest, OneStartPointTakesEverySpawnOneAFrame) {
    game::array_start_pos& script = spawner(R"(["P0"])", R"(["Grunt"])");
    step();
    EXPECT_EQ(at("Hero").transform().position(), (Vec3{-3, 0, 1})) << "the player stands at its start";
    EXPECT_EQ(copiesOf("Grunt"), 1);
    // More frames pass than spawns remain, so a count of 5 also shows that spawning stops once
    // enemy_to_spawn has run down to 0.
    step(10);
    EXPECT_EQ(copiesOf("Grunt"), 5);
    EXPECT_EQ(script.enemy_to_spawn, 0);
    EXPECT_EQ(script.temp_random, 0);
    for (const engine::Entity* e : world().roots())
        if (e->name().rfind("Grunt", 0) == 0) {
            EXPECT_EQ(e->transform().position(), (Vec3{7, 0, 0}));
        }
}

// The two lists must match in length, as a template belongs to a start point. With 1 against 2 the
// script clears can_gen and logs the mismatch, and not even the point that has a template spawns.
TEST_F(StartPointsTest, StartPointsWithoutTheirTemplatesSpawnNothingAndSaySo) {
    game::array_start_pos& script = spawner(R"(["P0", "P1"])", R"(["Grunt"])");
    step(10);
    EXPECT_EQ(copiesOf("Grunt"), 0);
    EXPECT_FALSE(script.can_gen);
    EXPECT_TRUE(log_.contains("array_start_pos on 'Script': 1 enemy templates for 2 start points; no enemy spawns"));
}

TEST_F(StartPointsTest, TheIntroCameraAnswersByName) {
    loadScene("intro", R"({"entities": [{"name": "Intro", "active": false},
        {"name": "Script", "components": [{"type": "array_start_pos", "fields": {"Animation_Camera": "Intro"}}]}]})");
    const engine::Entity& intro = *at("Script").getComponent<game::array_start_pos>()->Animation_Camera;
    at("Script").sendMessage(Name("EnableAnimationCamera"));
    EXPECT_TRUE(intro.activeSelf());
    at("Script").sendMessage(Name("DisableAnimationCamera"));
    EXPECT_FALSE(intro.activeSelf());
}

}  // namespace
