// What enemies cost a frame: N "Brawler"s of the game's own content chasing a target that runs to and
// fro across a floor (decision loop, the walking probes, animation, bodies and one physics step a frame),
// stepped alternately in one process with a raw Bullet world of the same bodies that steers the same way
// and asks the same probes (ground, wall ahead, ledge ahead) for as many enemies as walked in our frame.
// The registry's recount of the attack slots (run after every death) is timed on its own. The machine is
// noisy, so each figure is the median of per-frame figures. Run with `make bench`.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "RawBullet.h"
#include "engine/core/Random.h"
#include "engine/core/Resets.h"
#include "engine/data/Resources.h"
#include "engine/object/Layers.h"
#include "engine/prefs/PrefStore.h"
#include "engine/world/World.h"
#include "game/enemies/EnemyAI.h"
#include "game/enemies/EnemyManager.h"
#include "game/registry.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float dt = 0.02f;  // one physics step a frame
constexpr int warmFrames = 100, measuredFrames = 400;
// The bodies of the "Enemy" template: a capsule of radius 0.35 and height 1.9 standing on its feet.
constexpr float radius = 0.35f, height = 1.9f, centreY = 0.95f, lookahead = 0.2f;

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

template <class F>
double microseconds(F&& f) {
    const auto t0 = Clock::now();
    f();
    return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
}

// Ten to a row, 1.2 m apart, in front of the target's path.
engine::Vec3 spot(int i) { return {-5.4f + static_cast<float>(i % 10) * 1.2f, 0.0f, -3.0f + static_cast<float>(i / 10) * 1.2f}; }

// The target runs at 3 m/s between x = -8 and 8, faster than an enemy walks, so the chase goes on.
float targetX(int frame) {
    const float s = std::fmod(static_cast<float>(frame) * dt * 3.0f, 32.0f);
    return s < 16.0f ? s - 8.0f : 24.0f - s;
}

struct Ours {
    engine::Resources resources{VEXTRAL_CONTENT_DIR};
    std::unique_ptr<engine::PrefStore> prefs = engine::PrefStore::inMemory();
    std::unique_ptr<engine::World> world;
    engine::Entity* target = nullptr;
    std::vector<game::EnemyAI*> enemies;

    explicit Ours(int n) {
        engine::resets::runAll();
        engine::Random::seed(7);
        game::registerGameTypes();
        world = std::make_unique<engine::World>(resources, *prefs);
        resources.addScene("bench", R"({"entities": [
            {"name": "Ground", "layer": "Environment", "position": [0, -0.5, 0],
             "components": [{"type": "BoxCollider", "fields": {"size": [60, 1, 20]}}]},
            {"name": "Target", "tag": "Player", "layer": "Player"}]})");
        world->scenes().loadNow("bench");
        target = world->find("Target");
        for (int i = 0; i < n; ++i)
            if (engine::Entity* e = world->spawn("Brawler", spot(i), engine::Quat::identity()))
                enemies.push_back(e->getComponent<game::EnemyAI>());
    }
    // The number of enemies walking after the frame: each of them asked the three probes in it.
    int frame(int n) {
        target->transform().setPosition({targetX(n), 0, 0});
        world->runFrame(dt);
        int walking = 0;
        for (const game::EnemyAI* e : enemies) walking += e->enemyState == game::UNITSTATE::WALK;
        return walking;
    }
    // How far the enemies have gone on the ground since the last call, all together.
    double travelled() {
        double sum = 0;
        positions.resize(enemies.size());
        for (std::size_t i = 0; i < enemies.size(); ++i) {
            const engine::Vec3 p = enemies[i]->transform().position();
            sum += std::hypot(p.x - positions[i].x, p.z - positions[i].z);
            positions[i] = p;
        }
        return sum;
    }
    std::vector<engine::Vec3> positions;
};

// Each raw object keeps its layer in its user index, so the probes filter as ours do.
using raw_bullet::AnyOverlap;

struct Raw : raw_bullet::DynamicsWorld {
    btBoxShape floorShape{btVector3(30, 0.5f, 10)};
    btCapsuleShape body{radius, height - 2 * radius};
    btCapsuleShape groundProbe{radius, (centreY - 0.1f)};  // from the centre down to 0.1 m above the feet
    btSphereShape wallProbe{radius};
    std::unique_ptr<btRigidBody> floor;
    std::vector<std::unique_ptr<btRigidBody>> units;
    static constexpr unsigned environment = 1u << engine::Layers::Environment;

    explicit Raw(int n) {
        world.setGravity(btVector3(0, -9.81f, 0));
        floor = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &floorShape));
        floor->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        floor->setUserIndex(engine::Layers::Environment);
        world.addRigidBody(floor.get());
        for (int i = 0; i < n; ++i) {
            btVector3 inertia;
            body.calculateLocalInertia(70, inertia);
            units.push_back(std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(70, nullptr, &body, inertia)));
            btRigidBody* b = units.back().get();
            const engine::Vec3 p = spot(i);
            b->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, centreY, p.z)));
            b->setAngularFactor(btVector3(0, 0, 0));
            b->setUserIndex(engine::Layers::Enemy);
            world.addRigidBody(b);
        }
    }
    bool overlaps(btCollisionShape& shape, const btVector3& at) {
        btCollisionObject probe;
        probe.setCollisionShape(&shape);
        probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        AnyOverlap result(environment);
        world.contactTest(&probe, result);
        return result.hit;
    }
    // The first `walking` units walk towards the target with the three probes; the others stand.
    void frame(int n, int walking) {
        const float tx = targetX(n);
        for (std::size_t i = 0; i < units.size(); ++i) {
            btRigidBody* b = units[i].get();
            const btVector3 centre = b->getWorldTransform().getOrigin();
            const btVector3 feet = centre - btVector3(0, centreY, 0);
            btVector3 velocity(0, b->getLinearVelocity().y(), 0);
            if (static_cast<int>(i) < walking) {
                const btVector3 toTarget = btVector3(tx - feet.x(), 0, -feet.z());
                const btVector3 dir = toTarget.length2() > 0 ? toTarget.normalized() : btVector3(1, 0, 0);
                const bool grounded = overlaps(groundProbe, centre - btVector3(0, (centreY - 0.1f) / 2, 0));
                const bool wall = grounded && overlaps(wallProbe, centre + dir * lookahead);
                const btVector3 from = feet + btVector3(0, 0.3f, 0) + btVector3((radius + lookahead) * dir.x(), 0, 0);
                raw_bullet::MaskedRay ray(from, from - btVector3(0, 1, 0), environment);
                if (grounded && !wall) world.rayTest(from, from - btVector3(0, 1, 0), ray);
                if (grounded && !wall && ray.hasHit()) velocity += dir * 2.1f;
            }
            b->setLinearVelocity(velocity);
            b->activate(true);
        }
        world.stepSimulation(dt, 0);
    }
    double travelled() {
        double sum = 0;
        positions.resize(units.size());
        for (std::size_t i = 0; i < units.size(); ++i) {
            const btVector3 p = units[i]->getWorldTransform().getOrigin();
            sum += std::hypot(p.x() - positions[i].x(), p.z() - positions[i].z());
            positions[i] = p;
        }
        return sum;
    }
    std::vector<btVector3> positions;
};

void BM_EnemiesAgainstRawBullet(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Ours ours(n);
    Raw raw(n);
    int walking = 0;
    for (int i = 0; i < warmFrames; ++i) {  // settle on the ground, start the chase
        walking = ours.frame(i);
        raw.frame(i, walking);
    }
    std::vector<double> ourFrame, rawFrame, ratio, registry;
    double walkers = 0, ourPath = 0, rawPath = 0;
    ours.travelled();
    raw.travelled();
    for (auto _ : state) {
        for (int i = warmFrames; i < warmFrames + measuredFrames; ++i) {
            // Whichever runs second finds the caches warmer: take turns.
            double o = 0, r = 0;
            if (i % 2 == 0) {
                o = microseconds([&] { walking = ours.frame(i); });
                r = microseconds([&] { raw.frame(i, walking); });
            } else {
                const int walkedBefore = walking;
                r = microseconds([&] { raw.frame(i, walkedBefore); });
                o = microseconds([&] { walking = ours.frame(i); });
            }
            ourFrame.push_back(o);
            rawFrame.push_back(r);
            ratio.push_back(o / r);
            registry.push_back(microseconds([] { game::EnemyManager::SetEnemyTactics(); }));
            walkers += walking;
            ourPath += ours.travelled();
            rawPath += raw.travelled();
        }
    }
    const double ours_us = median(ourFrame);
    state.counters["ours_us_per_frame"] = ours_us;
    state.counters["raw_us_per_frame"] = median(rawFrame);
    state.counters["ratio"] = median(ratio);
    state.counters["ours_us_per_enemy"] = ours_us / n;
    state.counters["registry_recount_us"] = median(registry);
    state.counters["walking_share"] = walkers / (static_cast<double>(measuredFrames) * n);
    // Both sides chase alike: metres an enemy covered on the ground over the measured frames.
    state.counters["ours_m_per_enemy"] = ourPath / n;
    state.counters["raw_m_per_enemy"] = rawPath / n;
    std::printf("%2d enemies: %8.1f us a frame (%.2f us an enemy), raw Bullet %7.1f us, ratio %.2f, recount %.2f us\n", n,
                ours_us, ours_us / n, median(rawFrame), median(ratio), median(registry));
}
BENCHMARK(BM_EnemiesAgainstRawBullet)->Arg(1)->Arg(6)->Arg(20)->Arg(50)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
