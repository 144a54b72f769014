/*
 * Releases orbs one at a time from a sequence and has each one report back when its time is up.
 * The spawner passes its own entity to the spawn call, and an expiring orb sends its age upwards
 * under a name that reflect ties to the spawner's handler.
 */
#include "app/demo/DemoComponents.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/data/Reflect.h"
#include "engine/object/World.h"

namespace app {

namespace {
const engine::Name kOrbExpired{"OrbExpired"};
const engine::Name kExpire{"Expire"};
const engine::Name kRelease{"Release"};

// Both arguments are doubles, so a pattern may hold only floating-point conversions, even for a
// whole count. Text beyond 127 characters is cut off.
std::string format(const char* pattern, double a, double b) {
    char buf[128];
    std::snprintf(buf, sizeof buf, pattern, a, b);
    return buf;
}
}  // namespace

void DemoSpawner::reflect(engine::TypeBuilder<DemoSpawner>& t) {
    t.field("orbTemplate", &DemoSpawner::orbTemplate)
        .field("interval", &DemoSpawner::interval)
        .field("count", &DemoSpawner::count)
        .method("OrbExpired", &DemoSpawner::OrbExpired);
}

void DemoSpawner::onStart() { startSequence(kRelease, release()); }

// Only a successful spawn counts; a failed one is tried again after the same wait. The wait
// follows the last orb too: with 6 orbs at 0.5 s and no failures, the closing log line comes about
// 3 s after the start.
engine::Sequence DemoSpawner::release() {
    while (spawned < count) {
        const engine::Vec3 at = transform().position() + engine::Vec3{0, engine::Random::range(0.0f, 2.0f), 0};
        if (world().spawn(orbTemplate.name, at, engine::Quat::identity(), &entity())) ++spawned;
        co_await engine::wait_seconds(interval);
    }
    engine::log::info("spawner: released " + std::to_string(spawned) + " orbs");
}

void DemoSpawner::OrbExpired(float age) {
    ++expired;
    engine::log::info(format("spawner: an orb expired after %.2f s (%.0f so far)", age, expired));
}

void DemoOrb::reflect(engine::TypeBuilder<DemoOrb>& t) {
    t.field("speed", &DemoOrb::speed).field("lifetime", &DemoOrb::lifetime).method("Expire", &DemoOrb::Expire);
}

void DemoOrb::onStart() {
    born_ = world().time().time();
    invoke(kExpire, lifetime);
}

void DemoOrb::onPhysicsStep() {
    transform().translate(engine::Vec3::left() * (speed * world().time().deltaTime()));
}

void DemoOrb::Expire() {
    // Sent before destroy, while the orb still has its place in the hierarchy.
    entity().sendMessageUpwards(kOrbExpired, world().time().time() - born_);
    entity().destroy();
}

void registerDemoComponents() {
    engine::registerComponent<DemoSpawner>("DemoSpawner");
    engine::registerComponent<DemoOrb>("DemoOrb");
}

}  // namespace app
