// Physics: bodies, shapes, triggers, queries, and the Bullet pitfalls the physics world avoids.
#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "TestWorld.h"
#include "engine/EngineTypes.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace {

using engine::BoxCollider;
using engine::CapsuleCollider;
using engine::Collider;
using engine::Entity;
using engine::LayerMask;
using engine::Layers;
using engine::PhysicsWorld;
using engine::Quat;
using engine::Rigidbody;
using engine::SphereCollider;
using engine::Vec3;

// Passed to runFrame by every run() call, so step counts read as time: run(50) is one second,
// run(200) is four. Expected distances and falls below are worked out from this value and must be
// reworked if it changes.
constexpr double fixedStep = 0.02;  // one physics step per frame

// Keeps trigger callbacks as text in the order they arrive, so a test can compare the whole
// sequence at once: a doubled enter or a lost exit shows as clearly as a wrong name.
class TriggerLog : public engine::Component {
public:
    std::vector<std::string> events;
    void onTriggerEnter(Collider& other) override { events.push_back("enter " + other.entity().name()); }
    void onTriggerExit(Collider& other) override { events.push_back("exit " + other.entity().name()); }
};

// Tests build a scene with box(), ground() and unit(), then advance it with run(). Entities
// without a Rigidbody stay fixed, those with one are simulated. Positions and velocities are read
// back through the entity's transform and the Rigidbody after the steps.
class PhysicsTest : public testing_support::WorldTest {
protected:
    // gtest builds a fresh fixture for each test, so both registrations come before any entity
    // gets a component, and they are repeated within one process.
    PhysicsTest() {
        engine::registerEngineTypes();
        engine::registerComponent<TriggerLog>("PhysicsTriggerLog");
    }
    PhysicsWorld& physics() { return PhysicsWorld::of(world()); }

    // Makes a fixed box. The size is the full edge length and the entity's position is the middle:
    // ground() puts its centre at y = -0.5 with height 1, which leaves the top at 0.
    Entity* box(const std::string& name, Vec3 center, Vec3 size, int layer = Layers::Environment) {
        Entity* e = world().createEntity(name);
        e->setLayer(layer);
        e->transform().setPosition(center);
        e->addComponent<BoxCollider>()->setSize(size);
        return e;
    }
    // The ground: its top at y = 0.
    Entity* ground(float width = 40) { return box("Ground", {0, -0.5f, 0}, {width, 1, 10}); }
    // A unit: capsule of radius 0.5 and height 2 with its feet at the entity's position.
    Rigidbody* unit(const std::string& name, Vec3 feet, int layer = Layers::Player) {
        Entity* e = world().createEntity(name);
        e->setLayer(layer);
        e->transform().setPosition(feet);
        // Radius and height are left at the collider's defaults. The positions expected below
        // depend on them being 0.5 and 2.
        auto* capsule = e->addComponent<CapsuleCollider>();
        // Half the height upward, so the capsule spans y = 0 to 2 above the entity. A unit
        // standing on the ground therefore reads y = 0, not 1.
        capsule->setCenter({0, 1, 0});
        auto* rb = e->addComponent<Rigidbody>();
        // A free capsule would tip over on its round end, and its position would then no longer
        // tell the height of its feet.
        rb->setConstraints(engine::RigidbodyConstraints::FreezeRotation);
        return rb;
    }
    void run(int steps) {
        for (int i = 0; i < steps; ++i) world().runFrame(fixedStep);
    }
};

TEST_F(PhysicsTest, ABodyFallsUnderGravityLandsAndRests) {
    ground();
    Rigidbody* rb = unit("u", {0, 5, 0});
    run(50);  // one second; semi-implicit Euler gives 9.81 * 0.02^2 * (50 * 51 / 2) = 5.003 m of fall
    // Free fall would cover slightly more than the 5 m drop in these 50 steps, so the contact has
    // to catch the body in the very last of them.
    EXPECT_NEAR(rb->entity().transform().position().y, 0.0f, 0.05f);  // it landed within the second
    // Two more seconds let any bounce or correction die out, hence the tighter bound on height and
    // the check that the speed is gone.
    run(100);
    EXPECT_NEAR(rb->entity().transform().position().y, 0.0f, 0.02f);
    EXPECT_NEAR(rb->velocity().length(), 0.0f, 0.05f);
}

TEST_F(PhysicsTest, EachStepSimulatesExactlyTheFixedStep) {
    // High enough that nothing is touched, so the fall depends on gravity and step length alone.
    Rigidbody* rb = unit("u", {0, 100, 0});
    run(50);
    // Velocity is updated before position, so step k moves k * 9.81 * 0.02^2 and the 50 steps add
    // up to 1275 such units, 5.003 m. Updating position first would give 1225 units, 4.807 m, far
    // outside the tolerance.
    EXPECT_NEAR(100 - rb->entity().transform().position().y, 9.81 * fixedStep * fixedStep * (50 * 51 / 2.0), 1e-3);
    EXPECT_NEAR(rb->velocity().y, -9.81 * 50 * fixedStep, 1e-3);
}

// Bullet's stepSimulation(dt) steps in its own 1/60 s and drops the rest when dt is 1/50 s.
TEST(BulletPitfallTest, DefaultSubSteppingSimulatesTheWrongAmountOfTime) {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    // The world keeps pointers to the four objects passed in. Locals are destroyed in reverse
    // order, so declaring it after them lets them outlive it.
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    world.setGravity(btVector3(0, -9.81f, 0));
    btSphereShape shape(0.5f);
    // Mass 1 makes the body dynamic. There is no motion state, so the velocity is read from the
    // body itself, and the inertia has no effect because nothing turns it.
    btRigidBody body(btRigidBody::btRigidBodyConstructionInfo(1, nullptr, &shape, btVector3(0.4f, 0.4f, 0.4f)));
    world.addRigidBody(&body);
    // With the default arguments a call runs at most one internal step. The 0.0033 s left over by
    // each call add up, but once they amount to a second step the limit discards it. Fifty calls
    // therefore reach 8.175 m/s instead of 9.81.
    for (int i = 0; i < 50; ++i) world.stepSimulation(0.02f);
    // 50 steps of 1/60 s: the body is as fast as after 0.83 s, not after 1 s.
    EXPECT_NEAR(body.getLinearVelocity().y(), -9.81f * 50 / 60.0f, 1e-3);
    // The body is declared after the world and so destroyed before it. Without this call the
    // world's destructor would still reach for it.
    world.removeRigidBody(&body);
}

TEST_F(PhysicsTest, AVelocityWriteIsAppliedAtTheNextStep) {
    ground();
    Rigidbody* rb = unit("u", {0, 0, 0});
    rb->setUseGravity(false);
    run(1);
    rb->setVelocity({-3, 0, 0});
    EXPECT_EQ(rb->velocity(), (Vec3{-3, 0, 0}));  // reads back at once
    // The write changes only the velocity. The entity stays where it was until a step has run.
    EXPECT_EQ(rb->entity().transform().position().x, 0.0f);
    run(50);
    // One second at 3 m/s would be 3 m. The velocity is written once and not renewed, so whatever
    // friction takes stays lost.
    EXPECT_NEAR(rb->entity().transform().position().x, -3.0f, 0.35f);  // friction with the ground slows it a little
}

TEST_F(PhysicsTest, AWallStopsABodyMovingIntoIt) {
    ground();
    box("Wall", {3, 1, 0}, {0.2f, 4, 10});
    Rigidbody* rb = unit("u", {0, 0, 0});
    for (int i = 0; i < 100; ++i) {
        // Renewed before each step because contact with the wall takes the speed away. The
        // vertical part is carried over so that gravity and the ground keep acting. Without the
        // wall the body would get 10 m far in these 100 steps.
        rb->setVelocity({5, rb->velocity().y, 0});
        run(1);
    }
    // The wall's near face is at 2.9, and the capsule's axis must stay one radius short of it, at
    // 2.4.
    EXPECT_NEAR(rb->entity().transform().position().x, 3 - 0.1f - 0.5f, 0.05f);
}

TEST_F(PhysicsTest, FastBodiesDoNotTunnelThroughWalls) {
    struct Case {
        const char* what;
        float speed, radius;
    };
    // At 120 m/s a step covers 2.4 m: the sphere would go from x = 2.4 to 4.8 and skip the whole
    // range from 3.4 to 4.6 where it touches the wall. At 10 m/s a step covers 0.2 m, as much as
    // the wall is thick, with a sphere of radius 0.1.
    for (const Case& c : {Case{"fly-over", 120, 0.5f}, Case{"projectile", 10, 0.1f}}) {
        Entity* wall = box("Wall", {4, 1, 0}, {0.2f, 4, 10});
        Entity* e = world().createEntity(c.what);
        e->transform().setPosition({0, 1, 0});
        e->addComponent<SphereCollider>()->setRadius(c.radius);
        auto* rb = e->addComponent<Rigidbody>();
        rb->setUseGravity(false);
        // Long enough for both cases to reach the wall: unhindered, they would travel 96 m and 8
        // m.
        for (int i = 0; i < 40; ++i) {
            rb->setVelocity({c.speed, 0, 0});
            run(1);
        }
        EXPECT_LT(e->transform().position().x, 4.0f) << c.what;
        // Each case builds its own wall at the same place, so this one and the body must be gone,
        // with a frame run, before the next case starts.
        world().destroy(wall);
        world().destroy(e);
        run(1);
    }
}

TEST_F(PhysicsTest, FrozenRotationHoldsUnderSideImpacts) {
    ground();
    Rigidbody* target = unit("target", {0, 0, 0});
    // Lets the target settle, so later movement comes from the ball.
    run(10);
    Entity* ball = world().createEntity("ball");
    // Above the target's centre at y = 1 and a little beside its axis, so that the blow would tip
    // a capsule that is free to turn.
    ball->transform().setPosition({-3, 1.6f, 0.2f});
    ball->addComponent<SphereCollider>()->setRadius(0.4f);
    auto* rb = ball->addComponent<Rigidbody>();
    rb->setMass(20);
    rb->setVelocity({15, 0, 0});
    run(60);
    EXPECT_NEAR(Quat::angle(target->entity().transform().rotation(), Quat::identity()), 0.0f, 0.01f);
    EXPECT_GT(target->entity().transform().position().x, 0.1f);  // it was pushed, not turned
}

TEST_F(PhysicsTest, GroundCheckHitsTheGroundOnTheQueriedLayerOnly) {
    ground();
    run(1);
    // The player's ground probe: from the capsule centre down to 0.1 below the feet.
    const Vec3 feet{0, 0, 0};
    // The two points are the centres of the end spheres. The lower sphere, at 0.4 with radius 0.5,
    // reaches down to y = -0.1 and so dips into the ground. Lifted to 0.6, as in the last check,
    // it ends at 0.1 and touches nothing.
    auto probe = [&](LayerMask mask) { return physics().checkCapsule(feet + Vec3{0, 1, 0}, feet + Vec3{0, 0.4f, 0}, 0.5f, mask); };
    EXPECT_TRUE(probe(LayerMask::of(Layers::Environment)));
    // Same place, other layer: the mask alone has to rule the ground out.
    EXPECT_FALSE(probe(LayerMask::of(Layers::Enemy)));
    EXPECT_EQ(physics().overlapCapsule({0, 1, 0}, {0, 0.4f, 0}, 0.5f, LayerMask::of(Layers::Environment)).size(), 1u);
    // Lifted 0.2 above the ground, the probe finds nothing.
    EXPECT_FALSE(physics().checkCapsule({0, 1.2f, 0}, {0, 0.6f, 0}, 0.5f, LayerMask::all()));
}

TEST_F(PhysicsTest, BoxOverlapReportsEachColliderOnce) {
    Entity* e = world().createEntity("twoShapes");
    e->setLayer(Layers::Enemy);
    e->addComponent<BoxCollider>()->setSize({1, 1, 1});
    auto* second = e->addComponent<SphereCollider>();
    second->setCenter({0.5f, 0, 0});
    auto* rb = e->addComponent<Rigidbody>();
    // Keeps the body at the origin during the step, since nothing lies below it.
    rb->setUseGravity(false);
    box("Other", {0.8f, 0, 0}, {1, 1, 1}, Layers::Enemy);
    box("Far", {10, 0, 0}, {1, 1, 1}, Layers::Enemy);
    run(1);
    // The second argument holds half extents, so the query spans x = -0.5 to 1.5. It meets both
    // shapes of the first entity and \"Other\", which starts at 0.3, while \"Far\" is out of
    // reach.
    const auto hits = physics().overlapBox({0.5f, 0, 0}, {1, 1, 1}, Quat::identity(), LayerMask::of(Layers::Enemy));
    EXPECT_EQ(hits.size(), 3u);
    // Turned by 90 degrees the long side lies along x, so the box covers only z = 1.8 to 2.2 and
    // misses \"Far\", which ends at z = 0.5.
    const auto rotated = physics().overlapBox({10, 0, 2}, {0.2f, 0.2f, 1.6f}, Quat::euler(0, 90, 0), LayerMask::all());
    EXPECT_TRUE(rotated.empty());
    // Unturned, the long side runs from z = 0.4 to 3.6 and just reaches into \"Far\".
    const auto along = physics().overlapBox({10, 0, 2}, {0.2f, 0.2f, 1.6f}, Quat::identity(), LayerMask::all());
    EXPECT_EQ(along.size(), 1u);
    // Into a kept list, what the last query found replaces what an earlier one left there.
    std::vector<engine::Collider*> kept;
    // The vectors are compared element by element, so both forms of the query must agree on the
    // order as well as on the colliders.
    physics().overlapBox({0.5f, 0, 0}, {1, 1, 1}, Quat::identity(), LayerMask::of(Layers::Enemy), kept);
    EXPECT_EQ(kept, hits);
    // The result shrinks from three colliders to one, so anything left over from the query before
    // would show.
    physics().overlapBox({10, 0, 2}, {0.2f, 0.2f, 1.6f}, Quat::identity(), LayerMask::all(), kept);
    EXPECT_EQ(kept, along);
    // Both shapes of the two-shape body contain the origin: each is reported, once.
    const auto inBody = physics().overlapSphere({0, 0, 0}, 0.1f, LayerMask::all());
    // Must stop the test on failure, as the next lines index both elements. \"Other\" begins at x
    // = 0.3, beyond the probe's radius of 0.1.
    ASSERT_EQ(inBody.size(), 2u);
    EXPECT_EQ(&inBody[0]->entity(), e);
    EXPECT_EQ(&inBody[1]->entity(), e);
}

TEST_F(PhysicsTest, QueriesSeeActiveEntitiesOnly) {
    Entity* g = ground();
    run(1);
    EXPECT_TRUE(physics().checkSphere({0, 0, 0}, 0.2f, LayerMask::all()));
    // No frame runs between these changes and the queries after them: leaving and entering the
    // physics world must take effect at once.
    g->setActive(false);
    EXPECT_FALSE(physics().checkSphere({0, 0, 0}, 0.2f, LayerMask::all()));
    // The inactive ground is taken out of the world, not merely filtered from results; it was the
    // only object.
    EXPECT_EQ(physics().objectCount(), 0u);
    g->setActive(true);
    EXPECT_TRUE(physics().checkSphere({0, 0, 0}, 0.2f, LayerMask::all()));
}

TEST_F(PhysicsTest, RaysFindTheNearestShapeAndMissGaps) {
    // The two boxes cover x = -9 to -1 and 1 to 9, which leaves a gap two metres wide around the
    // origin.
    box("Left", {-5, -0.5f, 0}, {8, 1, 10});
    box("Right", {5, -0.5f, 0}, {8, 1, 10});
    run(1);
    const LayerMask env = LayerMask::of(Layers::Environment);
    const auto hit = physics().raycast({3, 0.5f, 0}, {0, -1, 0}, 1.0f, env);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 0.5f, 1e-4);
    EXPECT_EQ(hit->collider->entity().name(), "Right");
    EXPECT_NEAR(hit->normal.y, 1.0f, 1e-4);
    EXPECT_NEAR(hit->point.y, 0.0f, 1e-4);
    EXPECT_FALSE(physics().raycast({0, 0.5f, 0}, {0, -1, 0}, 1.0f, env));  // over the gap
    // Starting at y = 2 with a length of 1, the ray ends a metre above the ground.
    EXPECT_FALSE(physics().raycast({3, 2, 0}, {0, -1, 0}, 1.0f, env));     // ground out of reach
    EXPECT_FALSE(physics().raycast({3, 0.5f, 0}, {0, -1, 0}, 1.0f, LayerMask::of(Layers::Enemy)));
}

// Bullet's general convex ray test misses or misreports long thin boxes now and then; every cliff probe
// over flat ground must find the floor at the right depth.
TEST_F(PhysicsTest, CliffRaysOverFlatGroundAlwaysFindTheFloor) {
    box("Floor", {0, -0.05f, 0}, {200, 0.1f, 6});
    run(1);
    int misses = 0;
    for (int i = 0; i < 2000; ++i) {
        // Starts run from x = -95 to about 95 and cycle through 50 values of z from -2.5 to 2.4,
        // all within the floor's edges. The floor's top is at y = 0, so the right distance is 0.9.
        const Vec3 from{-95 + static_cast<float>(i) * 0.0951f, 0.9f, -2.5f + static_cast<float>(i % 50) * 0.1f};
        const auto hit = physics().raycast(from, {0, -1, 0}, 1.0f, LayerMask::all());
        // Counted instead of checked one by one, so a failure reports how many of the 2000 rays
        // went wrong.
        if (!hit || std::fabs(hit->distance - 0.9f) > 1e-4f) ++misses;
    }
    EXPECT_EQ(misses, 0);
}

TEST_F(PhysicsTest, ARayStartingInsideAShapeIgnoresIt) {
    box("Crate", {0, 0, 0}, {2, 2, 2});
    box("Beyond", {0, -5, 0}, {2, 2, 2});
    Entity* ball = world().createEntity("Ball");
    ball->transform().setPosition({5, 0, 0});
    ball->addComponent<SphereCollider>()->setRadius(1);
    run(1);
    // Begins in the middle of the crate. Neither the start nor the way out through the crate's
    // lower face may count, so the first hit is the box below.
    const auto hit = physics().raycast({0, 0, 0}, {0, -1, 0}, 10, LayerMask::all());
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->entity().name(), "Beyond");
    // The same rule for a sphere: the ray leaves the ball through its upper half and finds nothing
    // else.
    EXPECT_FALSE(physics().raycast({5, 0.5f, 0}, {0, 1, 0}, 10, LayerMask::all()));
    // From outside the ball is hit, so the miss above is due to the starting point and not to a
    // missing shape.
    EXPECT_TRUE(physics().raycast({5, 3, 0}, {0, -1, 0}, 10, LayerMask::all()));
}

TEST_F(PhysicsTest, ATriggerReportsOneEnterPerEntryAndAnExitWhenLeft) {
    Entity* zone = box("Zone", {0, 1, 0}, {2, 2, 2}, Layers::Default);
    zone->getComponent<BoxCollider>()->setTrigger(true);
    auto* zoneLog = zone->addComponent<TriggerLog>();
    Rigidbody* rb = unit("Walker", {-4, 0, 0});
    rb->setUseGravity(false);
    // Both sides carry a log, because the zone and the body entering it are each told about the
    // other.
    auto* walkerLog = rb->entity().addComponent<TriggerLog>();
    auto walk = [&](float vx, int steps) {
        for (int i = 0; i < steps; ++i) {
            // Written before each step so that the walker covers a known distance: 4 m/s for 100
            // steps is 8 m, from x = -4 to 4.
            rb->setVelocity({vx, 0, 0});
            run(1);
        }
    };
    walk(4, 100);   // into the zone and through it
    walk(-4, 100);  // and back
    // The capsule overlaps the zone from x = -1.5 to 1.5, more than 30 steps on each pass, yet
    // each pass may give only one enter and one exit.
    EXPECT_EQ(zoneLog->events, (std::vector<std::string>{"enter Walker", "exit Walker", "enter Walker", "exit Walker"}));
    EXPECT_EQ(walkerLog->events, (std::vector<std::string>{"enter Zone", "exit Zone", "enter Zone", "exit Zone"}));
}

TEST_F(PhysicsTest, LayersThatDoNotCollidePassThroughAndDisabledDetectionFallsThrough) {
    ground();
    physics().setLayersCollide(Layers::Enemy, Layers::Environment, false);
    Rigidbody* ghost = unit("ghost", {0, 1, 0}, Layers::Enemy);
    Rigidbody* player = unit("player", {3, 1, 0}, Layers::Player);
    Rigidbody* faller = unit("faller", {-3, 1, 0}, Layers::Player);
    faller->setDetectCollisions(false);
    // In 1.2 seconds a free body falls about 7 m, so one that passes through the ground ends far
    // below its underside at y = -1. The player is the control that the ground still holds others.
    run(60);
    EXPECT_LT(ghost->entity().transform().position().y, -1.0f);
    EXPECT_LT(faller->entity().transform().position().y, -1.0f);
    EXPECT_NEAR(player->entity().transform().position().y, 0.0f, 0.05f);
}

// Objects made where they already overlap others are filtered like those that arrive later: Bullet pairs
// an object with what it overlaps as it enters the world.
TEST_F(PhysicsTest, BodiesMadeStandingOnGroundTheyMustNotTouchFallThrough) {
    ground();
    physics().setLayersCollide(Layers::Enemy, Layers::Environment, false);
    struct Case {
        const char* name;
        int layer;
        bool detectCollisions;
        bool falls;
    };
    // The last row is the control: the same start with nothing switched off must stay standing.
    const Case cases[] = {{"ghost", Layers::Enemy, true, true},
                          {"undetected", Layers::Player, false, true},
                          {"stander", Layers::Player, true, false}};
    std::vector<Rigidbody*> bodies;
    float x = -6;
    for (const Case& c : cases) {
        // The units stand at x = -3, 0 and 3, too far apart to touch each other, with their feet
        // exactly at the ground's top.
        bodies.push_back(unit(c.name, {x += 3, 0, 0}, c.layer));
        // Detection goes off only once the body exists and touches the ground, but before the
        // first step.
        if (!c.detectCollisions) bodies.back()->setDetectCollisions(false);
    }
    run(60);
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        const float y = bodies[i]->entity().transform().position().y;
        if (cases[i].falls)
            EXPECT_LT(y, -1.0f) << cases[i].name;
        else
            EXPECT_NEAR(y, 0.0f, 0.05f) << cases[i].name;
    }
}

TEST_F(PhysicsTest, ABodysOwnTriggerIgnoresItWhileAnotherBodyEntersAndLeavesOnce) {
    Entity* guard = world().createEntity("Guard");
    guard->addComponent<SphereCollider>()->setRadius(0.5f);
    // A second shape on the same entity: the trigger of radius 2 surrounds the guard's own solid
    // sphere, and this pair must never be reported.
    auto* sense = guard->addComponent<SphereCollider>();
    sense->setRadius(2);
    sense->setTrigger(true);
    guard->addComponent<Rigidbody>()->setUseGravity(false);
    auto* guardLog = guard->addComponent<TriggerLog>();
    // Feet at y = -1 bring the capsule's centre level with the guard. It touches the trigger once
    // x passes -2.5, and at x = -2 it still ends a metre short of the solid sphere.
    Rigidbody* walker = unit("Walker", {-5, -1, 0});
    walker->setUseGravity(false);
    auto* walkerLog = walker->entity().addComponent<TriggerLog>();
    // In to x = -2 (inside the trigger, clear of the guard's body) and back out.
    for (float vx : {3.0f, -3.0f})
        for (int i = 0; i < 50; ++i) {
            walker->setVelocity({vx, 0, 0});
            run(1);
        }
    EXPECT_EQ(guardLog->events, (std::vector<std::string>{"enter Walker", "exit Walker"}));
    EXPECT_EQ(walkerLog->events, (std::vector<std::string>{"enter Guard", "exit Guard"}));
}

TEST_F(PhysicsTest, FixedShapesMadeOverlappingEachOtherMakeNoPairs) {
    ground();
    box("Wall", {3, 1, 0}, {0.2f, 4, 10});  // its foot sunk in the ground
    box("Zone", {0, 0, 0}, {2, 2, 2}, Layers::Default)->getComponent<BoxCollider>()->setTrigger(true);
    run(1);
    // The ground overlaps both the wall and the zone here, yet neither side of such a pair can
    // move, so no pair may be kept.
    EXPECT_EQ(physics().overlappingPairCount(), 0u);
    // At x = -3 the unit is clear of the zone, which ends at -1, so the ground is the only thing
    // it can pair with.
    unit("u", {-3, 0, 0});  // standing on the ground: that pair is made
    run(1);
    EXPECT_EQ(physics().overlappingPairCount(), 1u);
}

// Fixed shapes sleep between moves as Bullet's static bodies do, and Bullet skips pairs of sleepers: a
// trigger made or moved onto a resting body must still meet it.
TEST_F(PhysicsTest, ATriggerMadeOrMovedOntoASleepingBodyReportsIt) {
    ground();
    Rigidbody* sleeper = unit("Sleeper", {0, 0, 0});
    auto* log = sleeper->entity().addComponent<TriggerLog>();
    auto trigger = [&](const std::string& name, Vec3 at) {
        Entity* e = box(name, at, {1, 1, 1}, Layers::Default);
        e->getComponent<BoxCollider>()->setTrigger(true);
        return e;
    };
    // Starts far from the sleeper, so only the later move can bring the two together.
    Entity* moved = trigger("Moved", {10, 1, 0});
    run(200);  // four seconds at rest: Bullet has put the body to sleep
    trigger("Made", {0, 1, 0});
    run(1);
    moved->transform().setPosition({0, 1.5f, 0});
    run(1);
    // One enter for each trigger, in the order they arrived, and no exit, since both still overlap
    // the body.
    EXPECT_EQ(log->events, (std::vector<std::string>{"enter Made", "enter Moved"}));
}

// Pairs are judged as they form: rules changed later must judge again the pairs already formed, of
// sleeping objects too.
TEST_F(PhysicsTest, LayerRulesChangedAfterPairsFormApplyToThem) {
    ground();
    Rigidbody* byMatrix = unit("byMatrix", {-4, 0, 0}, Layers::Enemy);
    Rigidbody* byLayer = unit("byLayer", {0, 0, 0});
    Rigidbody* stays = unit("stays", {4, 0, 0});
    auto* log = stays->entity().addComponent<TriggerLog>();
    for (const char* name : {"Kept", "Closed"})
        box(name, {4, 1, 0}, {1, 1, 1}, Layers::Default)->getComponent<BoxCollider>()->setTrigger(true);
    run(200);  // everything asleep
    // Drops the enters logged while the scene settled, so that only the effects of the changed
    // rules remain.
    log->events.clear();
    physics().setLayersCollide(Layers::Enemy, Layers::Environment, false);
    // No unit is on this layer yet, so the rule does nothing until byLayer is moved to it below.
    // That makes the layer change, not the matrix, the cause of its fall.
    physics().setLayersCollide(Layers::DestroyableObject, Layers::Environment, false);
    physics().setLayersCollide(Layers::Enemy, Layers::Player, false);
    byLayer->entity().setLayer(Layers::DestroyableObject);
    // Environment still collides with Player, so this trigger stays in contact and must report
    // neither an exit nor a second enter.
    world().find("Kept")->setLayer(Layers::Environment);
    // Enemy no longer collides with Player, so the overlap ends by rule although nothing has
    // moved, and an exit is due.
    world().find("Closed")->setLayer(Layers::Enemy);
    run(60);
    EXPECT_LT(byMatrix->entity().transform().position().y, -1.0f);
    EXPECT_LT(byLayer->entity().transform().position().y, -1.0f);
    EXPECT_NEAR(stays->entity().transform().position().y, 0.0f, 0.05f);
    EXPECT_EQ(log->events, (std::vector<std::string>{"exit Closed"}));
}

TEST_F(PhysicsTest, MovingAnEntityByCodeMovesItsBody) {
    ground();
    Rigidbody* rb = unit("u", {0, 0, 0});
    run(10);
    rb->entity().transform().setPosition({8, 0, 0});
    run(1);
    EXPECT_NEAR(rb->entity().transform().position().x, 8.0f, 1e-3);
    // Queried at the capsule's middle, at the new and the old place: the shape must have moved
    // along with the transform and left nothing behind.
    EXPECT_TRUE(physics().checkSphere({8, 1, 0}, 0.1f, LayerMask::of(Layers::Player)));
    EXPECT_FALSE(physics().checkSphere({0, 1, 0}, 0.1f, LayerMask::of(Layers::Player)));
}

TEST_F(PhysicsTest, ColliderBoundsAreInWorldSpace) {
    Entity* e = world().createEntity("e");
    e->transform().setPosition({1, 0, 0});
    e->transform().setLocalScale({2, 2, 2});
    auto* c = e->addComponent<CapsuleCollider>();
    c->setCenter({0, 1, 0});
    // Read without running a frame. The scale of 2 doubles the capsule to 4 high and 2 wide and
    // lifts its centre from 1 to 2, while the position adds 1 in x.
    const engine::Bounds b = c->bounds();
    EXPECT_NEAR(b.center.y, 2.0f, 1e-4);
    EXPECT_NEAR(b.size().y, 4.0f, 1e-4);
    EXPECT_NEAR(b.size().x, 2.0f, 1e-4);
    EXPECT_NEAR(b.center.x, 1.0f, 1e-4);
}

}  // namespace
