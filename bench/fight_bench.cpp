// What a fight in level 1 costs: the level played without its waves, N roster enemies around the player,
// who stands and punches through the input as a person would (the Z key, pressed a few frames and let go).
// The whole frame (AI, attacks, animation, triggers, physics, camera) is stepped alternately with a raw
// Bullet world of the same bodies that steps the same way and asks the same queries: as many enemies as
// ours has alive, the three walking probes (ground, wall ahead, ledge ahead) for as many as walked in our
// frame, and a punch box at each press. The player loses no hit points (it is still knocked about), so the
// fight goes on for as long as it is measured. Also: simulated seconds per real second, the frame-time
// spread over a fight where a 20-enemy wave arrives in one frame, heap requests a frame (HeapCount.h) and
// the level's load time. The machine is noisy, so each figure is the median of per-frame figures. Figures
// are printed, never asserted. Build with the release preset; run build/release/bench/fight_bench.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "HeapCount.h"
#include "RawBullet.h"
#include "engine/core/Random.h"
#include "engine/core/Resets.h"
#include "engine/data/Resources.h"
#include "engine/input/Input.h"
#include "engine/input/InputBindings.h"
#include "engine/object/Layers.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/UISystem.h"
#include "engine/world/World.h"
#include "game/core/HealthSystem.h"
#include "game/enemies/EnemyAI.h"
#include "game/enemies/EnemyManager.h"
#include "game/enemies/PracticeLevel.h"
#include "game/registry.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double frameSeconds = 1.0 / 60;
constexpr float fixedDelta = 0.02f;  // the engine's physics step
// Ten seconds of warming fill the caches filled on first use (parsed templates, posed tracks, pools).
constexpr int warmFrames = 600, measuredFrames = 400;
constexpr int punchEvery = 20, punchHeld = 3;  // three punches a second, each key press three frames long
// The bodies of the "Enemy" template: a capsule of radius 0.35 and height 1.9 standing on its feet.
constexpr float radius = 0.35f, height = 1.9f, centreY = 0.95f, lookahead = 0.2f;
constexpr std::array roster{"Brawler", "Kicker", "Guard", "Bruiser", "Champion"};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

template <class F>
double microseconds(F&& f) {
    const auto t0 = Clock::now();
    f();
    return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
}

bool punchHeldOn(std::uint64_t frame) { return frame % punchEvery < punchHeld; }

// The player's hand on the punch key.
struct PunchingHand : engine::InputSource {
    void feed(engine::Input& input, std::uint64_t frameIndex) override {
        if (punchHeldOn(frameIndex))
            input.pressKey(engine::KeyCode::Z);
        else
            input.releaseKey(engine::KeyCode::Z);
    }
};

// Arcs of ten in front of the player (it faces -x as it starts), 1.5 m further out each arc, so the
// nearest close in first and walk into the punches.
engine::Vec3 around(engine::Vec3 centre, int i) {
    const float angle = 3.1416f + (static_cast<float>(i % 10) - 4.5f) * 0.2f;
    const float distance = 2.0f + 1.5f * static_cast<float>(i / 10);
    return centre + engine::Vec3{distance * std::cos(angle), 0, distance * std::sin(angle)};
}

struct Fight {
    engine::Resources resources{VEXTRAL_CONTENT_DIR};
    std::unique_ptr<engine::PrefStore> prefs = engine::PrefStore::inMemory();
    std::unique_ptr<engine::World> world;
    PunchingHand hand;
    engine::Entity* player = nullptr;
    double loadMicroseconds = 0;
    // Blows that landed, to show the fight is fought: the player's cannot hurt it, but still count.
    int hitsOnPlayer = 0, hitsOnEnemies = 0;
    engine::Subscription hits;

    explicit Fight(int n) {
        engine::resets::runAll();
        engine::Random::seed(7);
        game::registerGameTypes();
        hits = game::HealthSystem::onHealthChange.subscribe(
            [this](float, engine::Entity* unit) { ++(unit == player ? hitsOnPlayer : hitsOnEnemies); });
        world = std::make_unique<engine::World>(resources, *prefs);
        const engine::InputBindings* bindings = engine::InputBindings::load(resources);
        if (!bindings) throw std::runtime_error("cannot read the input bindings (see the log above)");
        world->input().setBindings(*bindings);
        loadMicroseconds = microseconds([&] {
            world->scenes().loadNow("1");
            world->runFrame(frameSeconds);
        });
        engine::UISystem::of(*world).click("start_btn");
        static const engine::Name playerTag("Player");
        for (int i = 0; i < 600 && !player; ++i) {
            world->runFrame(frameSeconds);
            player = world->findWithTag(playerTag);
        }
        if (!player) throw std::runtime_error("level 1 brought in no player");
        game::playWithoutWaves(*world);
        player->getComponent<game::HealthSystem>()->invulnerable = true;
        spawn(n, 0);
        world->setInputSource(&hand);
    }
    void spawn(int n, int firstIndex) {
        const engine::Vec3 centre = player->transform().position();
        for (int i = firstIndex; i < firstIndex + n; ++i) {
            const char* name = roster[static_cast<std::size_t>(i) % roster.size()];
            if (!world->spawn(name, around(centre, i), engine::Quat::identity()))
                throw std::runtime_error(std::string(name) + ": " + world->lastSpawnError());
        }
    }
    void frame() { world->runFrame(frameSeconds); }

    // The enemies alive, and those of them walking (each of those asked the three probes this frame).
    struct Count {
        int alive = 0, walking = 0;
    };
    static Count enemies() {
        Count c;
        for (const engine::Ref<engine::Entity>& e : game::EnemyManager::enemyList)
            if (const engine::Entity* enemy = e.get()) {
                ++c.alive;
                c.walking += enemy->getComponent<game::EnemyAI>()->enemyState == game::UNITSTATE::WALK;
            }
        return c;
    }
};

using raw_bullet::onLayers;

using raw_bullet::AnyOverlap;

// Every collider the box touches, as the punch's hit check gathers them.
struct AllOverlaps : btCollisionWorld::ContactResultCallback {
    explicit AllOverlaps(unsigned m) : mask(m) {}
    unsigned mask;
    int hits = 0;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return onLayers(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int, const btCollisionObjectWrapper*,
                             int, int) override {
        hits += cp.getDistance() <= 0;
        return 0;
    }
};

struct Raw : raw_bullet::DynamicsWorld {
    btBoxShape floorShape{btVector3(30, 0.5f, 10)};
    btCapsuleShape body{radius, height - 2 * radius};
    // Half the body's width, from the centre down to as deep below the feet as the body's own capsule would
    // reach (a wall the body leans on is then no ground).
    static constexpr float probeRadius = radius / 2, probeLength = centreY - 0.1f + radius - probeRadius;
    btCapsuleShape groundProbe{probeRadius, probeLength};
    btSphereShape wallProbe{radius};
    btBoxShape punchBox{btVector3(0.5f, 0.5f, 0.5f)};  // PunchCombo's CollSize 1.0
    std::unique_ptr<btRigidBody> floor;
    std::vector<std::unique_ptr<btRigidBody>> units;  // the player first
    static constexpr unsigned environment = 1u << engine::Layers::Environment;
    static constexpr unsigned enemies = 1u << engine::Layers::Enemy;
    std::uint64_t frames = 0;

    explicit Raw(int n) {
        world.setGravity(btVector3(0, -9.81f, 0));
        floor = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &floorShape));
        floor->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        floor->setUserIndex(engine::Layers::Environment);
        world.addRigidBody(floor.get());
        add({0, 0, 0}, engine::Layers::Player);
        for (int i = 0; i < n; ++i) add(around({0, 0, 0}, i), engine::Layers::Enemy);
    }
    void add(engine::Vec3 p, int layer) {
        btVector3 inertia;
        body.calculateLocalInertia(70, inertia);
        units.push_back(std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(70, nullptr, &body, inertia)));
        btRigidBody* b = units.back().get();
        b->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, centreY, p.z)));
        b->setAngularFactor(btVector3(0, 0, 0));
        b->setUserIndex(layer);
        world.addRigidBody(b);
    }
    template <class Result>
    void overlap(btCollisionShape& shape, const btVector3& at, Result& result) {
        btCollisionObject probe;
        probe.setCollisionShape(&shape);
        probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        world.contactTest(&probe, result);
    }
    // As many enemies as ours has alive; as many of them as walk in ours walk at the player with their
    // three probes, the others stand; the player punches when ours does.
    void frame(Fight::Count ours) {
        while (units.size() > static_cast<std::size_t>(ours.alive) + 1) {
            world.removeRigidBody(units.back().get());
            units.pop_back();
        }
        const btVector3 target = units[0]->getWorldTransform().getOrigin();
        for (std::size_t i = 1; i < units.size(); ++i) {
            btRigidBody* b = units[i].get();
            b->activate(true);
            if (static_cast<int>(i) > ours.walking) {
                b->setLinearVelocity(btVector3(0, b->getLinearVelocity().y(), 0));
                continue;
            }
            const btVector3 centre = b->getWorldTransform().getOrigin();
            const btVector3 feet = centre - btVector3(0, centreY, 0);
            const btVector3 toTarget = btVector3(target.x() - centre.x(), 0, target.z() - centre.z());
            const btVector3 dir = toTarget.length2() > 1.0f ? toTarget.normalized() : btVector3(0, 0, 0);
            AnyOverlap ground(environment), wall(environment);
            overlap(groundProbe, centre - btVector3(0, probeLength / 2, 0), ground);
            overlap(wallProbe, centre + dir * lookahead, wall);
            const btVector3 from = feet + btVector3(0, 0.3f, 0) + (radius + lookahead) * dir;
            raw_bullet::MaskedRay ray(from, from - btVector3(0, 1, 0), environment);
            world.rayTest(from, from - btVector3(0, 1, 0), ray);
            const bool walks = ground.hit && !wall.hit && ray.hasHit();
            b->setLinearVelocity(btVector3(0, b->getLinearVelocity().y(), 0) + (walks ? dir * 2.1f : btVector3(0, 0, 0)));
        }
        if (frames++ % punchEvery == 0) {
            AllOverlaps hits(enemies);
            overlap(punchBox, target + btVector3(-0.75f, 1.3f - centreY, 0), hits);
            benchmark::DoNotOptimize(hits.hits);
        }
        world.stepSimulation(static_cast<btScalar>(frameSeconds), 10, fixedDelta);
    }
};

void BM_FightAgainstRawBullet(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Fight ours(n);
    Raw raw(n);
    for (int i = 0; i < warmFrames; ++i) {  // the enemies close in, the punches start landing
        ours.frame();
        raw.frame(Fight::enemies());
    }
    std::vector<double> ourFrame, rawFrame, ratio;
    std::uint64_t heapRequests = 0;
    int framesWithoutHeap = 0;
    const int enemiesHitBefore = ours.hitsOnEnemies, playerHitBefore = ours.hitsOnPlayer;
    Fight::Count counted = Fight::enemies();
    double alive = 0, walking = 0;
    for (auto _ : state) {
        for (int i = 0; i < measuredFrames; ++i) {
            // Whichever runs second finds the caches warmer: take turns.
            double o = 0, r = 0;
            std::uint64_t asked = 0;
            const std::uint64_t before = heap_count::requests.load();
            if (i % 2 == 0) {
                o = microseconds([&] { ours.frame(); });
                asked = heap_count::requests.load() - before;
                const Fight::Count count = Fight::enemies();
                r = microseconds([&] { raw.frame(count); });
                counted = count;
            } else {
                r = microseconds([&] { raw.frame(counted); });
                const std::uint64_t beforeOurs = heap_count::requests.load();
                o = microseconds([&] { ours.frame(); });
                asked = heap_count::requests.load() - beforeOurs;
                counted = Fight::enemies();
            }
            heapRequests += asked;
            framesWithoutHeap += asked == 0;
            alive += counted.alive;
            walking += counted.walking;
            ourFrame.push_back(o);
            rawFrame.push_back(r);
            ratio.push_back(o / r);
        }
    }
    const double allocs = static_cast<double>(heapRequests) / measuredFrames;
    state.counters["ours_us_per_frame"] = median(ourFrame);
    state.counters["raw_us_per_frame"] = median(rawFrame);
    state.counters["ratio"] = median(ratio);
    state.counters["allocs/frame"] = allocs;
    state.counters["frames_without_heap"] = static_cast<double>(framesWithoutHeap) / measuredFrames;
    state.counters["alive"] = alive / measuredFrames;
    state.counters["walking"] = walking / measuredFrames;
    std::printf("%2d enemies (%.1f alive, %.1f walking; %d hits on enemies, %d on the player): %7.1f us a frame, raw "
                "Bullet %7.1f us, ratio %.2f, %.2f heap requests a frame (%d of %d frames none)\n",
                n, alive / measuredFrames, walking / measuredFrames, ours.hitsOnEnemies - enemiesHitBefore,
                ours.hitsOnPlayer - playerHitBefore, median(ourFrame), median(rawFrame), median(ratio), allocs, framesWithoutHeap,
                measuredFrames);
}
BENCHMARK(BM_FightAgainstRawBullet)->Arg(1)->Arg(6)->Arg(20)->Arg(50)->Iterations(1)->Unit(benchmark::kMillisecond);

// Headless, flat out: simulated seconds per real second in a 6-enemy fight.
void BM_FightRealTime(benchmark::State& state) {
    Fight fight(6);
    for (int i = 0; i < warmFrames; ++i) fight.frame();
    double seconds = 0;
    for (auto _ : state) {
        seconds = microseconds([&] {
            for (int i = 0; i < measuredFrames; ++i) fight.frame();
        }) / 1e6;
    }
    const double timesRealTime = measuredFrames * frameSeconds / seconds;
    state.counters["x real time"] = timesRealTime;
    std::printf("6 enemies: %.0f x real time\n", timesRealTime);
}
BENCHMARK(BM_FightRealTime)->Iterations(1)->Unit(benchmark::kMillisecond);

// A 6-enemy fight into which a wave of 20 arrives in one frame, half-way: the spread of frame times.
void BM_FightWithWaveArriving(benchmark::State& state) {
    Fight fight(6);
    for (int i = 0; i < warmFrames; ++i) fight.frame();
    std::vector<double> frames;
    double spawnFrame = 0;
    for (auto _ : state) {
        for (int i = 0; i < measuredFrames; ++i) {
            const bool waveArrives = i == measuredFrames / 2;
            const double t = microseconds([&] {
                if (waveArrives) fight.spawn(20, 6);
                fight.frame();
            });
            if (waveArrives) spawnFrame = t;
            frames.push_back(t);
        }
    }
    // Where the spread comes from: the fight grows from 6 to 26 enemies, and the wave's own frame.
    const auto half = frames.begin() + measuredFrames / 2;
    const std::vector<double> before(frames.begin(), half), after(half + 1, frames.end());
    const double spread = percentile(frames, 0.99) / median(frames);
    state.counters["p99/median"] = spread;
    state.counters["wave_frame_us"] = spawnFrame;
    std::printf("wave of 20: median %.1f us, p99 %.1f us, p99/median %.2f; before the wave median %.1f us, p99/median "
                "%.2f; after it median %.1f us, p99/median %.2f; the wave's own frame %.1f us\n",
                median(frames), percentile(frames, 0.99), spread, median(before), percentile(before, 0.99) / median(before),
                median(after), percentile(after, 0.99) / median(after), spawnFrame);
}
BENCHMARK(BM_FightWithWaveArriving)->Iterations(1)->Unit(benchmark::kMillisecond);

// Scene "1" loaded to its first frame, in a fresh world each time.
void BM_LevelLoad(benchmark::State& state) {
    std::vector<double> loads;
    for (auto _ : state) loads.push_back(Fight(0).loadMicroseconds);
    state.counters["load_ms"] = median(loads) / 1000;
    std::printf("level 1: loaded to its first frame in %.1f ms\n", median(loads) / 1000);
}
BENCHMARK(BM_LevelLoad)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
