// Physics cost against raw Bullet: N capsule units on a walled ground, stepped alternately in one process
// with a raw Bullet world of the same bodies and the same random velocities. The machine is noisy, so each
// figure is the median of per-step ratios. The raw queries filter as ours do (layer masks, and "any" checks
// stop at the first hit), so the query ratio compares like with like. Run with `make bench`.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "RawBullet.h"
#include "engine/EngineTypes.h"
#include "engine/core/Random.h"
#include "engine/data/Reflect.h"
#include "engine/data/Resources.h"
#include "engine/world/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PrefStore.h"

namespace {

using Clock = std::chrono::steady_clock;
// Both worlds advance by this many seconds per step, Ours through runFrame and Raw through
// stepSimulation.
constexpr float dt = 0.02f;
constexpr int measuredSteps = 200;

// Sorts its own copy, so the caller's samples stay in order. An even count gives the upper middle
// value: {4, 1, 3, 2} gives v[2] = 3. An empty list gives 0.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Start position of unit i, shared so that both worlds begin with the same layout. A row holds 120
// units from x = -90 to 88.5, inside the walls at 95; rows are 2 apart in z. Unit 499 is column 19
// of row 4: x = -61.5, z = 4. The ground ends at z = 10, which limits how many rows fit.
engine::Vec3 spot(int i) { return {-90.0f + static_cast<float>(i % 120) * 1.5f, 0.0f, -4.0f + static_cast<float>(i / 120) * 2.0f}; }

// Writes a new random walking velocity every physics step, as the game's movement does.
class Walker : public engine::Component {
public:
    // Both pointers are borrowed and used without a null check, so they must be set before the
    // first frame runs.
    engine::Pcg32* rng = nullptr;
    engine::Rigidbody* body = nullptr;
    void onPhysicsStep() override {
        // x is drawn before z, two draws per unit, as in Raw::step; changing the order or count on
        // one side would give the worlds different velocities. A draw of 450 gives 450 / 100 - 3 =
        // 1.5.
        const float vx = static_cast<float>(rng->below(601)) / 100.0f - 3.0f;
        const float vz = static_cast<float>(rng->below(601)) / 100.0f - 3.0f;
        body->setVelocity({vx, body->velocity().y, vz});
    }
};

struct Ours {
    // resources and prefs stand before world because its constructor takes them; members are
    // destroyed in reverse order, so both outlive it.
    engine::Resources resources;
    std::unique_ptr<engine::PrefStore> prefs = engine::PrefStore::inMemory();
    engine::World world{resources, *prefs};
    engine::Pcg32 rng{99};
    std::vector<engine::Entity*> units;

    explicit Ours(int n) {
        engine::registerEngineTypes();
        engine::registerComponent<Walker>("BenchWalker");
        // setSize takes full edge lengths, while Bullet's box shape in Raw takes halves: 200, 1,
        // 20 here is 100, 0.5, 10 there. Centred at y = -0.5, the ground has its top at y = 0.
        auto box = [&](engine::Vec3 at, engine::Vec3 size) {
            engine::Entity* e = world.createEntity("static");
            e->setLayer(engine::Layers::Environment);
            e->transform().setPosition(at);
            e->addComponent<engine::BoxCollider>()->setSize(size);
        };
        box({0, -0.5f, 0}, {200, 1, 20});
        box({-95, 2, 0}, {1, 4, 20});
        box({95, 2, 0}, {1, 4, 20});
        for (int i = 0; i < n; ++i) {
            engine::Entity* e = world.createEntity("unit");
            e->setLayer(engine::Layers::Player);
            e->transform().setPosition(spot(i));
            // The entity's position is at its feet, so the capsule's centre is raised by 1; Raw
            // raises the body itself instead.
            e->addComponent<engine::CapsuleCollider>()->setCenter({0, 1, 0});
            auto* rb = e->addComponent<engine::Rigidbody>();
            rb->setConstraints(engine::RigidbodyConstraints::FreezeRotation);
            auto* w = e->addComponent<Walker>();
            w->rng = &rng;
            w->body = rb;
            units.push_back(e);
        }
    }
    // Runs a whole world frame, so the timed cost includes the Walker callbacks.
    void step() { world.runFrame(dt); }
    std::pair<int, int> queries() {  // ground hits, floor-ray hits
        auto& physics = engine::PhysicsWorld::of(world);
        const auto ground = engine::LayerMask::of(engine::Layers::Environment);
        int grounded = 0, floors = 0;
        for (engine::Entity* e : units) {
            const engine::Vec3 p = e->transform().position();
            // The lower sphere centre is 0.4 above the feet and the radius is 0.5, so the capsule
            // reaches 0.1 below them and meets the ground a unit stands on.
            grounded += physics.checkCapsule(p + engine::Vec3{0, 1, 0}, p + engine::Vec3{0, 0.4f, 0}, 0.5f, ground);
            benchmark::DoNotOptimize(physics.overlapSphere(p + engine::Vec3{0, 1, 0}, 0.5f, engine::LayerMask::all()));
            floors += physics.raycast(p + engine::Vec3{0, 0.5f, 0}, {0, -1, 0}, 1.0f, ground).has_value();
        }
        return {grounded, floors};
    }
};

using raw_bullet::onLayers;

// Our overlap queries, in raw Bullet: the layer mask through needsCollision, each object reported once, and
// for an "any" check no test after the first hit.
struct RawOverlap : btCollisionWorld::ContactResultCallback {
    RawOverlap(const btCollisionObject& p, unsigned m, bool a) : probe(&p), mask(m), any(a) {}
    const btCollisionObject* probe;
    unsigned mask;
    bool any;
    std::vector<const btCollisionObject*> found;
    // Bullet asks this for each broadphase candidate before the exact shape test, so returning
    // false saves that test.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (any && !found.empty()) return false;
        return onLayers(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // Bullet can also report points that are close but still apart; a positive distance is a
        // gap, not an overlap.
        if (cp.getDistance() > 0) return 0;
        // The probe can be on either side of the pair, so the other object is found by comparing
        // pointers.
        const btCollisionObject* other = w0->getCollisionObject() == probe ? w1->getCollisionObject() : w0->getCollisionObject();
        if (std::find(found.begin(), found.end(), other) == found.end()) found.push_back(other);
        return 0;
    }
};

struct Raw : raw_bullet::DynamicsWorld {
    // Bullet's capsule height leaves out the caps: 1.0 plus two radii of 0.5 makes a unit 2 tall.
    // All units share this shape.
    btCapsuleShape capsule{0.5f, 1.0f};
    std::vector<std::unique_ptr<btBoxShape>> boxes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<btRigidBody*> units;
    engine::Pcg32 rng{99};

    explicit Raw(int n) {
        world.setGravity(btVector3(0, -9.81f, 0));
        auto box = [&](btVector3 at, btVector3 half) {
            boxes.push_back(std::make_unique<btBoxShape>(half));
            btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, boxes.back().get());
            bodies.push_back(std::make_unique<btRigidBody>(info));
            bodies.back()->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
            bodies.back()->setUserIndex(engine::Layers::Environment);
            world.addRigidBody(bodies.back().get());
        };
        box({0, -0.5f, 0}, {100, 0.5f, 10});
        box({-95, 2, 0}, {0.5f, 2, 10});
        box({95, 2, 0}, {0.5f, 2, 10});
        for (int i = 0; i < n; ++i) {
            btVector3 inertia;
            capsule.calculateLocalInertia(1, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &capsule, inertia);
            info.m_friction = 0.5f;
            bodies.push_back(std::make_unique<btRigidBody>(info));
            btRigidBody* b = bodies.back().get();
            const engine::Vec3 p = spot(i);
            // Set before addRigidBody, which enters the body into the broadphase at its current
            // place.
            b->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y + 1, p.z)));
            b->setAngularFactor(btVector3(0, 0, 0));
            // Swept collision starts only when a step moves the body more than 0.25, which takes
            // 0.25 / 0.02 = 12.5 per second; walking adds at most about 4.2 horizontally.
            b->setCcdMotionThreshold(0.25f);
            b->setCcdSweptSphereRadius(0.4f);
            b->setUserIndex(engine::Layers::Player);
            world.addRigidBody(b);
            units.push_back(b);
        }
    }
    void step() {
        for (btRigidBody* b : units) {
            const float vx = static_cast<float>(rng.below(601)) / 100.0f - 3.0f;
            const float vz = static_cast<float>(rng.below(601)) / 100.0f - 3.0f;
            b->setLinearVelocity(btVector3(vx, b->getLinearVelocity().y(), vz));
            // Setting a velocity does not wake a sleeping body, and a sleeping one would cost less
            // to step and skew the ratio.
            b->activate(true);
        }
        // With zero substeps Bullet takes one step of exactly dt and carries no time over.
        world.stepSimulation(dt, 0);
    }
    std::pair<int, int> queries() {
        const unsigned ground = 1u << engine::Layers::Environment, all = ~0u;
        int grounded = 0, floors = 0;
        // Height 0.6, centred 0.7 above the feet, puts the sphere centres at 0.4 and 1.0, as in
        // the checkCapsule call of Ours.
        btCapsuleShape probeShape(0.5f, 0.6f);
        btSphereShape sphereShape(0.5f);
        for (btRigidBody* b : units) {
            const btVector3 center = b->getWorldTransform().getOrigin();
            const btVector3 feet = center - btVector3(0, 1, 0);
            btCollisionObject probe;
            probe.setCollisionShape(&probeShape);
            probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), feet + btVector3(0, 0.7f, 0)));
            RawOverlap below(probe, ground, true);
            world.contactTest(&probe, below);
            grounded += !below.found.empty();
            btCollisionObject sphere;
            sphere.setCollisionShape(&sphereShape);
            sphere.setWorldTransform(btTransform(btQuaternion::getIdentity(), center));
            RawOverlap around(sphere, all, false);
            world.contactTest(&sphere, around);
            benchmark::DoNotOptimize(around.found);
            const btVector3 from = feet + btVector3(0, 0.5f, 0), to = from - btVector3(0, 1, 0);
            raw_bullet::MaskedRay ray(from, to, ground);
            world.rayTest(from, to, ray);
            floors += ray.hasHit();
        }
        return {grounded, floors};
    }
};

template <class F>
double timeIt(F&& f) {
    const auto t0 = Clock::now();
    f();
    return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
}

void BM_PhysicsAgainstRawBullet(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Ours ours(n);
    Raw raw(n);
    // Both sides take the same 50 steps, 1 s in all, so their equally seeded generators have made
    // the same number of draws when timing starts.
    for (int i = 0; i < 50; ++i) {  // settle on the ground
        ours.step();
        raw.step();
    }
    std::vector<double> stepRatio, queryRatio, ourStep, rawStep, ourQuery, rawQuery;
    int ourGround = 0, ourFloor = 0, rawGround = 0, rawFloor = 0, samples = 0;
    for (auto _ : state) {
        for (int i = 0; i < measuredSteps; ++i) {
            // Whichever runs second finds the caches warmer: take turns.
            double o = 0, r = 0;
            if (i % 2 == 0) {
                o = timeIt([&] { ours.step(); });
                r = timeIt([&] { raw.step(); });
            } else {
                r = timeIt([&] { raw.step(); });
                o = timeIt([&] { ours.step(); });
            }
            std::pair<int, int> oq, rq;
            double oqt = 0, rqt = 0;
            if (i % 2 == 0) {
                oqt = timeIt([&] { oq = ours.queries(); });
                rqt = timeIt([&] { rq = raw.queries(); });
            } else {
                rqt = timeIt([&] { rq = raw.queries(); });
                oqt = timeIt([&] { oq = ours.queries(); });
            }
            ourStep.push_back(o / n);
            rawStep.push_back(r / n);
            ourQuery.push_back(oqt / n);
            rawQuery.push_back(rqt / n);
            // Each ratio pairs two times taken back to back, so a slow spell of the machine tends
            // to touch both: 12 us against 10 us gives 1.2. The median of these ratios need not
            // equal the ratio of the two medians.
            stepRatio.push_back(o / r);
            queryRatio.push_back(oqt / rqt);
            ourGround += oq.first;
            ourFloor += oq.second;
            rawGround += rq.first;
            rawFloor += rq.second;
            // One sample per unit per step: 10 units over 200 steps make 2000, so a hit rate of 1
            // means that every unit hit every time.
            samples += n;
        }
    }
    // Frame pacing: 60 frames of 1/60 s must run 50 steps, simulating what was asked.
    engine::Time& t = ours.world.time();
    // The counter already holds the settling and measured steps, so only the difference counts.
    const auto before = t.physicsStepCount();
    for (int i = 0; i < 60; ++i) ours.world.runFrame(1.0 / 60);
    const auto steps = t.physicsStepCount() - before;

    state.counters["raw_us_per_body"] = median(rawStep);
    state.counters["ours_us_per_body"] = median(ourStep);
    state.counters["step_ratio"] = median(stepRatio);
    state.counters["raw_query_us_per_body"] = median(rawQuery);
    state.counters["ours_query_us_per_body"] = median(ourQuery);
    state.counters["query_ratio"] = median(queryRatio);
    state.counters["steps_per_60_frames"] = static_cast<double>(steps);
    // 50 steps of 0.02 s over the 1 s asked for give 1.0; 49 steps would give 0.98.
    state.counters["simulated_over_requested"] = static_cast<double>(steps) * dt / 1.0;
    state.counters["ground_hit_rate"] = static_cast<double>(ourGround) / samples;
    state.counters["floor_ray_hit_rate"] = static_cast<double>(ourFloor) / samples;
    state.counters["raw_ground_hit_rate"] = static_cast<double>(rawGround) / samples;
    state.counters["raw_floor_ray_hit_rate"] = static_cast<double>(rawFloor) / samples;
}
// One iteration is enough because it already collects 200 samples for each median. The time the
// library itself reports covers both worlds together, so the counters carry the comparison.
BENCHMARK(BM_PhysicsAgainstRawBullet)->Arg(10)->Arg(50)->Arg(100)->Arg(500)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
