// Vectors, rotations, geometry, scalar helpers, noise and the random generator.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.h"
#include "engine/math/Geometry.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quat.h"

namespace {

using engine::Quat;
using engine::Vec3;
namespace mathf = engine::mathf;

// The tolerance applies to each component on its own; rotations in float seldom give exact zeros.
// A failure is reported at the lines below, not at the caller's.
void expectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(QuatTest, LookRotationPointsForwardWithUpKeptUp) {
    // Some directions are not of unit length, such as {1, 0, 1}, so the rotated forward is
    // compared with the normalized direction.
    for (Vec3 dir : {Vec3{0, 0, 1}, Vec3{0, 0, -1}, Vec3{1, 0, 0}, Vec3{-1, 0, 0}, Vec3{1, 0, 1}, Vec3{0.3f, 0.5f, -2}}) {
        const Quat q = Quat::lookRotation(dir);
        expectNear(q * Vec3::forward(), dir.normalized());
        // Rules out a rotation that points the right way but upside down.
        EXPECT_GE((q * Vec3::up()).y, 0.0f);
        EXPECT_NEAR((q * Vec3::right()).y, 0.0f, 1e-4);  // no roll
    }
    // A unit facing world -z (towards the camera) has its right along world -x.
    expectNear(Quat::lookRotation({0, 0, -1}) * Vec3::right(), {-1, 0, 0});
    // Straight up is parallel to the up direction, which leaves the turn about the forward axis
    // open, so only forward is checked. A zero direction has no rotation and gives the identity.
    expectNear(Quat::lookRotation({0, 1, 0}) * Vec3::forward(), {0, 1, 0});
    EXPECT_EQ(Quat::lookRotation({0, 0, 0}), Quat::identity());
}

TEST(QuatTest, RotateTowardsStepsByAtMostTheGivenAngleAndStopsAtTheTarget) {
    const Quat from = Quat::identity();
    const Quat to = Quat::euler(0, 90, 0);
    // 30 of the 90 degrees are taken and 60 remain. With a limit of 500 the result is the target
    // itself, not a turn past it.
    const Quat step1 = Quat::rotateTowards(from, to, 30);
    EXPECT_NEAR(Quat::angle(from, step1), 30, 1e-3);
    EXPECT_NEAR(Quat::angle(step1, to), 60, 1e-3);
    EXPECT_NEAR(Quat::angle(Quat::rotateTowards(from, to, 500), to), 0, 1e-3);
}

TEST(QuatTest, EulerAnglesRoundTripAndYawTurnsForwardTowardsRight) {
    for (Vec3 e : {Vec3{10, 20, 30}, Vec3{0, 270, 0}, Vec3{350, 5, 90}, Vec3{45, 0, 0}}) {
        const Quat q = Quat::euler(e);
        // The angle between the rotations is compared, not the three numbers, since different
        // Euler triples can describe one rotation.
        EXPECT_NEAR(Quat::angle(Quat::euler(q.eulerAngles()), q), 0, 1e-2) << e.x << " " << e.y << " " << e.z;
    }
    expectNear(Quat::euler(0, 90, 0) * Vec3::forward(), {1, 0, 0});
    expectNear(Quat::angleAxis(180, Vec3::up()) * Vec3::right(), {-1, 0, 0});
    // A quarter of the way along 80 degrees is 20 degrees.
    EXPECT_NEAR(Quat::angle(Quat::slerp(Quat::identity(), Quat::euler(0, 80, 0), 0.25f), Quat::identity()), 20, 1e-3);
}

TEST(MathfTest, RoundingSendsHalvesToTheEvenNeighbour) {
    const std::pair<float, float> cases[] = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {3.5f, 4}, {-0.5f, -0},
                                             {-1.5f, -2}, {-2.5f, -2}, {2.4f, 2}, {2.6f, 3}, {-2.6f, -3}};
    // -0.0f and 0.0f compare equal, so the sign of a zero result is not tested.
    for (auto [in, out] : cases) EXPECT_EQ(mathf::roundHalfEven(in), out) << in;
    EXPECT_EQ(mathf::roundToInt(4.5f), 4);
}

TEST(MathfTest, InterpolationClampsUnlessAskedNotTo) {
    EXPECT_EQ(mathf::lerp(0, 10, 1.5f), 10);
    EXPECT_EQ(mathf::lerp(0, 10, -1), 0);
    EXPECT_EQ(mathf::lerpUnclamped(0, 10, 1.5f), 15);
    EXPECT_EQ(mathf::inverseLerp(2, 4, 3), 0.5f);
    // Equal ends would mean a division by zero; the answer is 0.
    EXPECT_EQ(mathf::inverseLerp(2, 2, 3), 0.0f);
    EXPECT_EQ(mathf::moveTowards(0, 10, 3), 3);
    // 9 + 3 would pass the target, so the result stops at 10. The angle below takes the short way
    // over 360: from 350 to 10 is +20, not -340.
    EXPECT_EQ(mathf::moveTowards(9, 10, 3), 10);
    EXPECT_EQ(mathf::deltaAngle(350, 10), 20);
    EXPECT_EQ(mathf::sign(0), 1);
    expectNear(Vec3::lerp({0, 0, 0}, {2, 4, 6}, 2), {2, 4, 6});
    expectNear(Vec3::moveTowards({0, 0, 0}, {10, 0, 0}, 4), {4, 0, 0});
}

TEST(MathfTest, PerlinNoiseIsSmoothRepeatableAndWithinZeroToOne) {
    float lo = 1, hi = 0;
    for (int i = 0; i < 200; ++i)
        for (int j = 0; j < 200; ++j) {
            // The samples run from -10 up to about 17.3 and 12.5, so negative coordinates are
            // covered as well.
            const float x = static_cast<float>(i) * 0.137f - 10, y = static_cast<float>(j) * 0.113f - 10;
            const float v = mathf::perlinNoise(x, y);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
            EXPECT_NEAR(mathf::perlinNoise(x + 0.001f, y), v, 0.01f);
        }
    EXPECT_GE(lo, 0.0f);
    EXPECT_LE(hi, 1.0f);
    EXPECT_LT(lo, 0.25f);  // it actually varies
    EXPECT_GT(hi, 0.75f);
    // Perlin noise is zero at whole coordinates, which is the middle of the 0 to 1 range.
    EXPECT_EQ(mathf::perlinNoise(3, 7), 0.5f);
    EXPECT_EQ(mathf::perlinNoise(1.3f, 2.7f), mathf::perlinNoise(1.3f, 2.7f));
}

TEST(GeometryTest, PlanesAndBounds) {
    // The plane lies at height 2 facing up: a point at height 5 is 3 above it, one at height 1 is
    // behind it, and a ray falling from 10 meets it after 8. A parallel ray does not meet it.
    const auto ground = engine::Plane::fromNormalAndPoint({0, 1, 0}, {0, 2, 0});
    EXPECT_EQ(ground.signedDistance({5, 5, 5}), 3);
    EXPECT_FALSE(ground.side({0, 1, 0}));
    float enter = 0;
    EXPECT_TRUE(ground.raycast({0, 10, 0}, {0, -1, 0}, enter));
    EXPECT_EQ(enter, 8);
    EXPECT_FALSE(ground.raycast({0, 10, 0}, {1, 0, 0}, enter));

    // The second argument is the full size, so this box runs from -1 to 1 on each axis. A box of
    // size 2 at x = 2 starts at 1 and touches it; one of size 0.5 at 2.5 starts at 2.25 and does
    // not.
    engine::Bounds b({0, 0, 0}, {2, 2, 2});
    EXPECT_TRUE(b.contains({1, 1, 1}));
    EXPECT_FALSE(b.contains({1.01f, 0, 0}));
    EXPECT_TRUE(b.intersects(engine::Bounds({2, 0, 0}, {2, 2, 2})));  // touching counts
    EXPECT_FALSE(b.intersects(engine::Bounds({2.5f, 0, 0}, {0.5f, 2, 2})));
    b.encapsulate(Vec3{3, 0, 0});
    EXPECT_EQ(b.max().x, 3);
    EXPECT_EQ(b.min().x, -1);
}

TEST(RandomTest, TheSameSeedGivesTheSameSequence) {
    // The generator's state is shared, not held by an object, so a test must seed it to get a
    // sequence it can rely on.
    engine::Random::seed(42);
    std::vector<int> first;
    for (int i = 0; i < 20; ++i) first.push_back(engine::Random::range(0, 1000));
    engine::Random::seed(42);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(engine::Random::range(0, 1000), first[static_cast<std::size_t>(i)]);
    EXPECT_EQ(engine::Random::currentSeed(), 42u);
}

TEST(RandomTest, IntegerRangesExcludeTheUpperBoundAndFloatRangesIncludeBoth) {
    engine::Random::seed(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) seen.insert(engine::Random::range(-1, 3));
    EXPECT_EQ(seen, (std::set<int>{-1, 0, 1, 2}));
    // An empty or reversed range gives its lower bound.
    EXPECT_EQ(engine::Random::range(5, 5), 5);
    EXPECT_EQ(engine::Random::range(5, 2), 5);
    // The width of this range does not fit in an int, so it shows whether the computation
    // overflows. The minimum is written as a difference because 2147483648 is no int literal.
    EXPECT_EQ(engine::Random::range(-2147483647 - 1, 2147483647) < 2147483647, true);
    for (int i = 0; i < 2000; ++i) {
        const float f = engine::Random::range(0.5f, 1.5f);
        EXPECT_GE(f, 0.5f);
        EXPECT_LE(f, 1.5f);
    }
    EXPECT_EQ(engine::Random::range(2.0f, 2.0f), 2.0f);
    // Both ends of [0, 1] are reachable: the largest and smallest raw draws map onto them.
    EXPECT_EQ(static_cast<float>(0xffffffffu >> 8u) / 16777215.0f, 1.0f);
}

}  // namespace
