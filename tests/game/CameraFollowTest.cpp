// The level camera's follow rig: where it starts, how each axis trails the target, the fight-area limit,
// and on the game's own content, the camera keeping up with the player walking across an arena.
#include <array>
#include <string>

#include "GameWorld.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "game/level/CameraFollow.h"

namespace {

using engine::Vec3;
using game::CameraFollow;

// Drives the follow rig frame by frame and reads back its position, first in small scenes, then in
// the game's first level. The rig's first frame finds the player and places the camera on it;
// later frames smooth towards the target, and the area limit then bounds x. Tests of the smoothing
// therefore step once before they move the hero. Tests of the limit use a DampX of 100, large
// enough for x to reach its target within one frame, so that what they read is the limit and not
// the trailing.
class CameraFollowTest : public testing_support::GameTest {
protected:
    // A rig at (1, 2, 3) with the given fields, an area box at x = 0 and, when asked, a player.
    CameraFollow& rig(const std::string& fields, bool withPlayer = true) {
        // The player's text carries its own trailing comma, so the entity list stays valid JSON
        // when the player is left out.
        const std::string player =
            withPlayer ? R"({"name": "Hero", "tag": "Player", "position": [4, 1, -2]},)" : "";
        loadScene("level" + std::to_string(++scenes_), R"({"entities": [)" + player + R"(
            {"name": "Area", "components": [{"type": "BoxCollider", "fields": {"isTrigger": true, "size": [20, 5, 5]}}]},
            {"name": "Rig", "position": [1, 2, 3], "components": [{"type": "CameraFollow", "fields": {)" +
                                     fields + R"(}}]}]})");
        return *world().find("Rig")->getComponent<CameraFollow>();
    }
    Vec3 camera() { return world().find("Rig")->transform().position(); }
    engine::Entity& hero() { return *world().find("Hero"); }

private:
    int scenes_ = 0;
};

TEST_F(CameraFollowTest, BeforeItsFirstFrameTheCameraStandsAtTheTargetsOffsetsAlone) {
    rig(R"("heightOffset": -3, "distanceToTarget": 10, "FollowZAxis": true, "AdditionalOffset": [0, 0, 0])");
    world().time().setTimeScale(0);  // the frame step then leaves the placement where it is
    step();
    // From the hero at (4, 1, -2): y is 1 - (-3) = 4, as the height offset is subtracted, and z is
    // -2 + 10 = 8.
    EXPECT_EQ(camera(), (Vec3{4, 4, 8}));
}

// The rig looks for its target once, at its first frame. A player tagged afterwards is not picked
// up by later frames, so the camera keeps the position the scene gave it.
TEST_F(CameraFollowTest, WithoutAPlayerAtTheFirstFrameTheCameraNeverMoves) {
    rig(R"("heightOffset": -3)", false);
    step();
    engine::Entity* late = world().createEntity("LatePlayer");
    late->setTag(engine::Name("Player"));
    late->transform().setPosition({9, 0, 0});
    step(60);
    EXPECT_EQ(camera(), (Vec3{1, 2, 3}));
}

TEST_F(CameraFollowTest, WithZLeftAloneTheCameraKeepsItsDepthWhateverTheTargetDoes) {
    rig(R"("distanceToTarget": 7.3, "AdditionalOffset": [0.5, 0.25, -0.1])");
    for (float z : {-2.0f, 5.0f, 40.0f, -13.0f}) {
        hero().transform().setPosition({4, 1, z});
        step();
        // The depth is distanceToTarget plus the extra offset's z, about 7.2, with no part from
        // the target. The expected value is written as the same float sum because the comparison
        // is exact.
        EXPECT_EQ(camera().z, 7.3f + -0.1f) << "target z " << z;
    }
}

// x takes two smoothing steps a frame and y one, each by damp x dt clamped to 1: a long frame snaps.
TEST_F(CameraFollowTest, EachAxisClosesItsShareOfTheGapPerFrame) {
    struct Case {
        float damp, dt, xShare, yShare;
    };
    // At damp 5 and 0.1 s one smoothing step covers 0.5 of the gap. Two steps give x 0.5 + 0.5 x
    // 0.5 = 0.75, so from 4 towards 12 it reaches 10, while y goes from 1 towards 9 and reaches 5.
    // Damp 20 would give 2 and is clamped to 1, so it lands on the target without overshooting.
    constexpr std::array cases{Case{20, 0.1f, 1, 1}, Case{10, 0.1f, 1, 1}, Case{5, 0.1f, 0.75f, 0.5f}, Case{0, 0.1f, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("damp " + std::to_string(c.damp));
        const std::string damp = std::to_string(c.damp);
        rig(R"("heightOffset": 0, "DampX": )" + damp + R"(, "DampY": )" + damp);
        step(1, c.dt);  // placed on the target
        hero().transform().setPosition({12, 9, -2});
        // Even with damp 0 this is the hero's old place, not the rig's place in the scene, since
        // the first frame sets the position without smoothing.
        const Vec3 before = camera();
        step(1, c.dt);
        EXPECT_NEAR(camera().x, before.x + (12 - before.x) * c.xShare, 1e-4f);
        EXPECT_NEAR(camera().y, before.y + (9 - before.y) * c.yShare, 1e-4f);
    }
}

TEST_F(CameraFollowTest, TheAreaLimitHoldsXBetweenTheAreaAndMinLeftTheAreaWinningWhereTheyCross) {
    struct Case {
        float lo, minLeft, x, held;
    };
    // With the area at 40 and MinLeft at 30 no x meets both. Below 40 the result is 40, and from
    // 40 up it is 30, so 39.9 and 40 end up 10 apart. The area has to be compared first to give
    // this; std::clamp cannot replace it, being undefined when the low bound exceeds the high one.
    constexpr std::array cases{Case{10, 30, 5, 10},  Case{10, 30, 40, 30}, Case{10, 30, 20, 20}, Case{40, 30, 5, 40},
                               Case{40, 30, 39.9f, 40}, Case{40, 30, 40, 30}, Case{40, 30, 55, 30}};
    CameraFollow& follow = rig(R"("DampX": 100, "UseWaveAreaCollider": true, "CurrentAreaCollider": "Area",
                                  "AreaColliderViewOffset": 2.5)");
    engine::Entity& area = *world().find("Area");
    for (const Case& c : cases) {
        SCOPED_TRACE("lo " + std::to_string(c.lo) + ", MinLeft " + std::to_string(c.minLeft) + ", x " + std::to_string(c.x));
        // The lower limit is the area's x plus the view offset of 2.5, so the area stands that
        // much below the wanted limit.
        area.transform().setPosition({c.lo - 2.5f, 0, 0});
        follow.MinLeft = c.minLeft;
        hero().transform().setPosition({c.x, 1, 0});
        step();
        EXPECT_FLOAT_EQ(camera().x, c.held);
        EXPECT_FLOAT_EQ(CameraFollow::limitToArea(c.x, c.lo, c.minLeft), c.held);
    }
}

TEST_F(CameraFollowTest, RemovingTheAreaSwitchesTheLimitOffFromThatFrameOn) {
    CameraFollow& follow = rig(R"("DampX": 100, "UseWaveAreaCollider": true, "CurrentAreaCollider": "Area", "MinLeft": 2)");
    step();
    EXPECT_FLOAT_EQ(camera().x, 2) << "held by MinLeft";
    follow.CurrentAreaCollider.reset();
    step();
    EXPECT_FALSE(follow.UseWaveAreaCollider);
    EXPECT_FLOAT_EQ(camera().x, 4) << "free again";
    // Setting the flag by hand does not bring the limit back: the next frame finds no area and
    // clears it again.
    follow.UseWaveAreaCollider = true;
    step();
    EXPECT_FALSE(follow.UseWaveAreaCollider) << "no area, no limit";
}

TEST_F(CameraFollowTest, TheIntroCameraAndTheTargetAnswerByName) {
    loadScene("level", R"({"entities": [
        {"name": "Intro", "active": false},
        {"name": "Rig", "components": [{"type": "CameraFollow", "fields": {"Animation_Camera": "Intro"}}]}]})");
    engine::Entity& rigEntity = *world().find("Rig");
    const engine::Entity& intro = *rigEntity.getComponent<CameraFollow>()->Animation_Camera;
    rigEntity.sendMessage(engine::Name("Enable_Animation_Camera"));
    EXPECT_TRUE(intro.activeSelf());
    rigEntity.sendMessage(engine::Name("Disable_Animation_Camera"));
    EXPECT_FALSE(intro.activeSelf());
    engine::Entity* hero = world().createEntity("Hero");
    hero->setTag(engine::Name("Player"));
    // The hero was created after the scene loaded and no frame is stepped, so the target can come
    // only from this message. It is a way to give the rig a player that appears late.
    rigEntity.sendMessage(engine::Name("SetPlayerAsTarget"));
    EXPECT_EQ(rigEntity.getComponent<CameraFollow>()->target.get(), hero);
}

// On the game's own content: level 1's rig keeps the walking player near the middle of the screen.
class CameraFollowLevelTest : public testing_support::ContentTest {
protected:
    // A failed ASSERT here leaves this helper but not the test that called it, so callers check
    // HasFatalFailure before they go on.
    void startLevel() {
        loadWithoutWaves("1");
        step();
        click("start_btn");
        step(5);
        ASSERT_TRUE(player());
    }
    // Where the player's middle shows on the screen; z is its depth in front of the camera.
    Vec3 onScreen() {
        return engine::Camera::main(world())->worldToScreenPoint(player()->transform().position() + Vec3{0, 1, 0});
    }
    // The depth is checked as well because a point behind the camera can still project to
    // coordinates within the screen. A point exactly on the border counts as outside.
    bool insideScreen(Vec3 p) {
        const auto& screen = engine::RenderSystem::of(world());
        return p.z > 0 && p.x > 0 && p.x < static_cast<float>(screen.screenWidth()) && p.y > 0 &&
               p.y < static_cast<float>(screen.screenHeight());
    }
};

TEST_F(CameraFollowLevelTest, TheLevelSetUpBringsTheRigOnlyWhereTheSceneHasNone) {
    const std::string setUp = R"({"name": "Level", "components": [{"type": "LevelInit", "fields": {"createGameCamera": true}}]})";
    resources().addScene("bare", R"({"entities": [)" + setUp + "]}");
    resources().addScene("rigged", R"({"entities": [)" + setUp + R"(,
        {"name": "OwnRig", "active": false, "components": [{"type": "CameraFollow"}]}]})");
    load("bare");
    // Passing true makes the search include inactive rigs. Without it the switched-off OwnRig
    // would not be counted, and the check could not tell one rig from two.
    ASSERT_EQ(world().findComponents<CameraFollow>(true).size(), 1u);
    EXPECT_EQ(world().findComponent<CameraFollow>()->entity().name(), "GameCamera");
    load("rigged");
    ASSERT_EQ(world().findComponents<CameraFollow>(true).size(), 1u) << "the scene's own rig, though switched off, is the one";
    EXPECT_EQ(world().findComponents<CameraFollow>(true).front()->entity().name(), "OwnRig");
}

// Where the fight area holds the camera still, the player's own stop at the edge of the view keeps it in.
TEST_F(CameraFollowLevelTest, ACameraHeldByTheAreaStillStopsThePlayerAtTheEdgeOfTheView) {
    startLevel();
    if (HasFatalFailure()) return;
    engine::Entity* area = world().createEntity("HoldArea");
    area->addComponent<engine::BoxCollider>()->isTrigger = true;
    CameraFollow& rig = *world().findComponent<CameraFollow>();
    area->transform().setPosition({-rig.AreaColliderViewOffset, 0, 0});  // the smallest x the camera takes is 0
    rig.CurrentAreaCollider = area->getComponent<engine::BoxCollider>();
    rig.UseWaveAreaCollider = true;
    // With MinLeft at 0 too, both bounds meet and x is pinned at 0 wherever the player goes. The
    // stick to the right walks towards smaller x, so the player heads for negative x while the
    // view stays put.
    rig.MinLeft = 0;
    world().input().setAxis(engine::Name("Joypad Left-Right"), 1);
    for (int frame = 0; frame < 300; ++frame) {
        step();
        ASSERT_TRUE(insideScreen(onScreen())) << "frame " << frame;
    }
    EXPECT_EQ(rig.transform().position().x, 0.0f) << "held";
    EXPECT_LT(player()->transform().position().x, -2.0f) << "the player walked up to the edge";
}

TEST_F(CameraFollowLevelTest, TheCameraTrailsThePlayerWalkingAcrossTheArena) {
    startLevel();
    if (HasFatalFailure()) return;
    const engine::Camera* camera = engine::Camera::main(world());
    ASSERT_TRUE(camera);
    const float depth = camera->transform().position().z;
    const float width = static_cast<float>(engine::RenderSystem::of(world()).screenWidth());
    // The trailing alone: the level's fight area, which holds the camera off the walls, has tests of its own.
    world().findComponent<CameraFollow>()->UseWaveAreaCollider = false;
    for (float stick : {1.0f, -1.0f}) {
        SCOPED_TRACE("stick " + std::to_string(stick));
        // The distance is measured per leg: the second one walks back, so measured from the first
        // start it could come out near zero although the camera had moved.
        const float legStart = camera->transform().position().x;
        world().input().setAxis(engine::Name("Joypad Left-Right"), stick);
        for (int frame = 0; frame < 300; ++frame) {
            step();
            const Vec3 p = onScreen();
            ASSERT_TRUE(insideScreen(p) && p.x > width * 0.3f && p.x < width * 0.7f)
                << "frame " << frame << ": the player's middle shows at (" << p.x << ", " << p.y << ")";
        }
        EXPECT_GT(std::abs(camera->transform().position().x - legStart), 10.0f) << "the camera went along";
        EXPECT_EQ(camera->transform().position().z, depth);
    }
    world().input().setAxis(engine::Name("Joypad Left-Right"), 0);
    // While the player walks, the smoothing leaves the camera behind. These frames without input
    // let it close that gap before the centring is checked.
    step(120);
    EXPECT_NEAR(camera->transform().position().x, player()->transform().position().x, 0.05f) << "at rest, centred";
}

}  // namespace
