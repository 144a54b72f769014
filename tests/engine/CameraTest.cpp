// The camera's view volume and screen conversions.
#include <optional>

#include "TestWorld.h"
#include "engine/EngineTypes.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"

namespace {

using engine::Bounds;
using engine::Camera;
using engine::Vec3;

class CameraTest : public testing_support::WorldTest {
protected:
    // Registration comes before any test creates a camera or renderer.
    CameraTest() { engine::registerEngineTypes(); }
    // The level camera: 10 units in front of the ground line, looking along world -z.
    Camera* levelCamera() {
        engine::Entity* e = world().createEntity("GameCamera");
        e->setTag(engine::Name("MainCamera"));
        e->transform().setPosition({0, 2, 10});
        // The half turn about y makes the camera look along -z, and it also puts world -x on the
        // right of the screen, which the conversions below rely on.
        e->transform().setRotation(engine::Quat::euler(0, 180, 0));
        return e->addComponent<Camera>();
    }
};

TEST_F(CameraTest, TheMainCameraIsFoundByTagOrFlag) {
    EXPECT_EQ(Camera::main(world()), nullptr);
    world().createEntity("other")->addComponent<Camera>();
    // A camera with neither the tag nor the flag does not count, even when it is the only one in
    // the world.
    EXPECT_EQ(Camera::main(world()), nullptr);
    Camera* c = levelCamera();
    EXPECT_EQ(Camera::main(world()), c);
    // With the tagged camera switched off, the flagged one is the only candidate left. Which of
    // the two wins when both are active is not tested here.
    c->entity().setActive(false);
    auto* flagged = world().createEntity("flagged")->addComponent<Camera>();
    flagged->isMain = true;
    EXPECT_EQ(Camera::main(world()), flagged);
}

TEST_F(CameraTest, BoxesInFrontAreInsideAndBoxesBesideOrBehindAreNot) {
    const auto planes = levelCamera()->viewPlanes();
    struct Case {
        const char* what;
        Vec3 center;
        bool inside;
    };
    // At 10 units the view is 2 * 10 * tan(30 deg) = 11.5 units high and 20.5 wide (16:9).
    for (const Case& c : {Case{"in front", {0, 1, 0}, true}, Case{"at the right edge", {-10.5f, 1, 0}, true},
                          Case{"beside", {-12, 1, 0}, false}, Case{"beside, left", {12, 1, 0}, false},
                          Case{"behind", {0, 2, 12}, false}, Case{"beyond the far plane", {0, 2, -1000}, false}})
        EXPECT_EQ(engine::insideOrTouching(planes, Bounds(c.center, {0.5f, 0.5f, 0.5f})), c.inside) << c.what;
}

// The planes are kept between calls: whatever changes the view must give fresh ones.
TEST_F(CameraTest, ThePlanesFollowTheCamerasPoseLensAndScreen) {
    Camera* cam = levelCamera();
    // The planes are asked for on each call, so planes kept too long would show. The box is small,
    // which makes the answer nearly that of the point itself.
    auto inView = [&](Vec3 p) { return engine::insideOrTouching(cam->viewPlanes(), Bounds(p, {0.1f, 0.1f, 0.1f})); };
    const Vec3 beside{-12, 1, 0};
    EXPECT_FALSE(inView(beside));
    cam->entity().transform().setPosition({-12, 2, 10});
    EXPECT_TRUE(inView(beside)) << "after a move";
    // Moving back must refresh the planes as well. It also restores the start, so the next change
    // is tested alone.
    cam->entity().transform().setPosition({0, 2, 10});
    EXPECT_FALSE(inView(beside));
    // At 100 degrees half the height is 10 * tan(50 deg) = 11.9, and half the width 21.2, well
    // past the point at 12.
    cam->fieldOfView = 100;
    EXPECT_TRUE(inView(beside)) << "after a wider lens";
    cam->fieldOfView = 60;
    // The lens is back at 60, so only the screen differs: at 3:1 half the width is 5.77 * 3 =
    // 17.3, again past 12.
    engine::RenderSystem::of(world()).setScreenSize(3000, 1000);
    EXPECT_TRUE(inView(beside)) << "on a wider screen";
}

TEST_F(CameraTest, ScreenRightIsWorldMinusXAndPointsRoundTrip) {
    Camera* cam = levelCamera();
    // The point lies straight ahead, so it lands in the middle of the 1920 x 1080 screen. z holds
    // the distance in front of the camera, here 10.
    const Vec3 center = cam->worldToScreenPoint({0, 2, 0});
    EXPECT_NEAR(center.x, 960, 1e-2);
    EXPECT_NEAR(center.y, 540, 1e-2);
    EXPECT_NEAR(center.z, 10, 1e-4);
    // A smaller world x lands farther right, and y grows upwards on the screen.
    EXPECT_GT(cam->worldToScreenPoint({-3, 2, 0}).x, 960);
    EXPECT_GT(cam->worldToScreenPoint({0, 4, 0}).y, 540);
    for (Vec3 p : {Vec3{1, 0, 0}, Vec3{-4, 3, -2}, Vec3{2.5f, -1, 4}}) {
        // The way back needs the depth that worldToScreenPoint left in z. The three points lie at
        // depths 10, 12 and 6, so a fixed depth would fail.
        const Vec3 back = cam->screenToWorldPoint(cam->worldToScreenPoint(p));
        EXPECT_NEAR(back.x, p.x, 1e-3);
        EXPECT_NEAR(back.y, p.y, 1e-3);
        EXPECT_NEAR(back.z, p.z, 1e-3);
    }
    const engine::Ray ray = cam->screenPointToRay({960, 540});
    EXPECT_NEAR(ray.direction.z, -1, 1e-4);
    // The conversion uses the size in force at the call, so the same point moves to the middle of
    // the new width, 640.
    engine::RenderSystem::of(world()).setScreenSize(1280, 720);
    EXPECT_NEAR(cam->worldToScreenPoint({0, 2, 0}).x, 640, 1e-2);
}

TEST_F(CameraTest, RenderersRegisterWhileOnAndReportWorldBounds) {
    engine::Entity* e = world().createEntity("crate");
    e->transform().setPosition({1, 0, 0});
    e->transform().setLocalScale({2, 1, 1});
    auto* r = e->addComponent<engine::MeshRenderer>();
    r->offset = {0, 0.5f, 0};
    EXPECT_EQ(engine::RenderSystem::of(world()).renderers().size(), 1u);
    // The scale stretches a width of 1 to 2. The offset is part of the bounds too, lifting their
    // center from 0 to 0.5.
    EXPECT_NEAR(r->bounds().size().x, 2, 1e-5);
    EXPECT_NEAR(r->bounds().center.y, 0.5f, 1e-5);
    // The renderer leaves the list at once, without a step.
    r->setEnabled(false);
    EXPECT_TRUE(engine::RenderSystem::of(world()).renderers().empty());
}

// Blob shadows are placed before drawing, under the renderers content marks, on the ground the probe finds.
TEST_F(CameraTest, ShadowsLieOnTheGroundUnderMarkedRenderersAndShrinkWithHeight) {
    auto& rs = engine::RenderSystem::of(world());
    // The flag is set explicitly for each renderer, so the test does not rest on the default of
    // castShadows.
    auto renderer = [&](const char* name, Vec3 at, bool casts) {
        auto* r = world().createEntity(name)->addComponent<engine::MeshRenderer>();
        r->entity().transform().setPosition(at);
        r->castShadows = casts;
        return r;
    };
    auto* unit = renderer("unit", {1, 0.5f, 2}, true);
    renderer("wall", {5, 0.5f, 0}, false);
    step();
    EXPECT_TRUE(rs.shadows().empty()) << "no probe, no shadows (headless)";
    // The probe answers with the height of the ground below a point, here flat ground at 0
    // everywhere.
    rs.setGroundProbe([](Vec3) { return std::optional<float>(0.0f); });
    step();
    ASSERT_EQ(rs.shadows().size(), 1u) << "only the marked renderer casts";
    // A copy, because the steps below place the shadows anew and this size is still needed for the
    // comparison.
    const auto low = rs.shadows().front();
    EXPECT_EQ(low.ground, (Vec3{1, 0, 2}));
    // The height is that of the caster's underside above the ground, not of its center: a center
    // at 0.5 gives 0, and one at 3.5 gives 3.
    EXPECT_NEAR(low.height, 0.0f, 1e-5f);
    unit->entity().transform().setPosition({1, 3.5f, 2});
    step();
    EXPECT_NEAR(rs.shadows().front().height, 3.0f, 1e-5f);
    EXPECT_LT(rs.shadows().front().size, low.size) << "a higher caster makes a smaller blob";
    // An empty optional means that there is no ground, which differs from ground at height 0.
    rs.setGroundProbe([](Vec3) { return std::optional<float>(); });
    step();
    EXPECT_TRUE(rs.shadows().empty()) << "nothing below: no shadow";
}

}  // namespace
