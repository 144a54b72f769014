// The camera shake: its length, its samples, its random flips, overlapping shakes, the way callers reach
// it and the level camera's own curves.
#include <cmath>

#include "GameWorld.h"
#include "engine/core/Random.h"
#include "game/core/UnitAnimator.h"
#include "game/level/CamShake.h"

namespace {

using engine::Vec3;
using game::CamShake;

// Frames of 1/64 s keep t's steps exact in binary, so frame counts come out whole.
constexpr double dt = 1.0 / 64.0;

class CamShakeTest : public testing_support::GameTest {
protected:
    // A main camera resting at (1, 2, 3) with a shake whose curves are given.
    CamShake* camera(float time, bool randomize, const char* curve = "[[0, 0], [1, 1]]") {
        const std::string c = curve;
        loadScene("level", R"({"entities": [{"name": "Cam", "tag": "MainCamera", "position": [1, 2, 3], "components": [
            {"type": "Camera"},
            {"type": "CamShake", "fields": {"time": )" + std::to_string(time) + R"(, "randomize": )" +
                               (randomize ? "true" : "false") + R"(, "camShakeX": )" + c + R"(, "camShakeY": )" + c +
                               R"(, "camShakeZ": )" + c + "}}]}]}");
        step(1, dt);  // a frame has passed, so the shake's first step is a frame long
        return world().find("Cam")->getComponent<CamShake>();
    }
    Vec3 offset() { return world().find("Cam")->transform().localPosition() - Vec3{1, 2, 3}; }
};

TEST_F(CamShakeTest, AShakeLastsTimeSquaredSamplingTheCurvesBelowTimeThenComesToRest) {
    struct Case {
        float time;
        int frames;  // time² / dt
    };
    for (const Case c : {Case{1.0f, 64}, Case{0.5f, 16}, Case{0.25f, 4}}) {
        SCOPED_TRACE(c.time);
        camera(c.time, false);
        CamShake::shakeMain(world(), 2.0f);
        step(c.frames - 1, dt);
        // The curve is t itself, so the offset is the last sample times the scale: t's last value is one
        // step (dt / time) short of time.
        const float lastT = c.time - static_cast<float>(dt) / c.time;
        EXPECT_FLOAT_EQ(offset().y, lastT * 2.0f);
        step(1, dt);
        EXPECT_EQ(offset(), Vec3{}) << "back at rest after time² seconds";
        step(1, dt);
        EXPECT_EQ(offset(), Vec3{});
    }
}

TEST_F(CamShakeTest, RandomizeFlipsAxesByTheDrawsAndOffLeavesThemAlone) {
    int flipped = 0;
    for (const bool randomize : {false, true}) {
        for (std::uint64_t seed = 1; seed <= 8; ++seed) {
            SCOPED_TRACE(::testing::Message() << "randomize " << randomize << " seed " << seed);
            engine::Random::seed(seed);
            camera(1.0f, randomize, "[[0, 0.5]]");
            CamShake::shakeMain(world(), 1.0f);
            const Vec3 o = offset();
            for (const float axis : {o.x, o.y, o.z}) {
                EXPECT_FLOAT_EQ(std::fabs(axis), 0.5f);
                if (!randomize) {
                    EXPECT_FLOAT_EQ(axis, 0.5f);
                }
                flipped += axis < 0;
            }
        }
    }
    EXPECT_GT(flipped, 0) << "with randomize on, some draws flip an axis";
}

TEST_F(CamShakeTest, OverlappingShakesEachWriteTheirOffsetAndTheFirstToEndResetsOnlyUntilTheNextFrame) {
    camera(0.5f, false, "[[0, 0.01]]");  // 16 frames each
    CamShake::shakeMain(world(), 1.0f);
    step(4, dt);
    CamShake::shakeMain(world(), 3.0f);
    EXPECT_NEAR(offset().y, 0.03f, 1e-6);
    step(11, dt);
    EXPECT_NEAR(offset().y, 0.03f, 1e-6) << "the later shake writes after the earlier one in a frame";
    step(2, dt);  // the first ended in the frame before and reset; the second goes on writing
    EXPECT_NEAR(offset().y, 0.03f, 1e-6);
    step(2, dt);
    EXPECT_NEAR(offset().y, 0.03f, 1e-6);
    step(1, dt);
    EXPECT_EQ(offset(), Vec3{});
}

TEST_F(CamShakeTest, WithoutAMainCameraOrItsShakeNothingHappens) {
    CamShake::shakeMain(world(), 1.0f);
    loadScene("bare", R"({"entities": [{"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera"}]}]})");
    CamShake::shakeMain(world(), 1.0f);
    step();
    EXPECT_EQ(world().find("Cam")->transform().localPosition(), Vec3{});
}

TEST_F(CamShakeTest, TheAnimationEventAndTheNamedMessageReachTheMainCamerasShake) {
    resources().setBuildList({"showcase", "level"});
    resources().addController("Unit", R"({"layers": [{"name": "Base", "default": "Idle", "states": [{"name": "Idle", "length": 1, "loop": true}]}]})");
    camera(0.5f, false, "[[0, 0.01]]");
    engine::Entity* unit = world().createEntity("Unit");
    unit->addComponent<engine::Animator>();
    auto* bridge = unit->addComponent<game::UnitAnimator>();
    bridge->CamShake(2.0f);
    EXPECT_NEAR(offset().y, 0.02f, 1e-6);
    step(16, dt);
    ASSERT_EQ(offset(), Vec3{});
    world().find("Cam")->sendMessage(engine::Name("Shake"), 3.0f);
    EXPECT_NEAR(offset().y, 0.03f, 1e-6);
}

class GameCameraShakeTest : public testing_support::ContentTest {};

TEST_F(GameCameraShakeTest, TheLevelCamerasShakeIsAJoltOfAFewCentimetresThatComesBackToRest) {
    world().spawn("GameCamera");
    step();
    engine::Entity* cam = world().find("GameCamera/MainCamera");
    ASSERT_NE(cam, nullptr);
    const Vec3 rest = cam->transform().localPosition();
    CamShake::shakeMain(world(), 1.0f);
    float largest = 0;
    for (int i = 0; i < 60; ++i) {
        largest = std::fmax(largest, (cam->transform().localPosition() - rest).length());
        step();
    }
    EXPECT_GT(largest, 0.02f);
    EXPECT_LT(largest, 0.1f);
    EXPECT_EQ(cam->transform().localPosition(), rest);
}

}  // namespace
