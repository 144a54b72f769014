/*
 * Tracks living particles purely as a queue of birth times, which each frame drops the expired
 * ones and then adds those due.
 */
#include "engine/render/ParticleEmitter.h"

#include <cmath>

#include "engine/data/Reflect.h"
#include "engine/world/World.h"

namespace engine {

void ParticleEmitter::reflect(TypeBuilder<ParticleEmitter>& t) {
    t.field("rate", &ParticleEmitter::rate, engine::atLeast(0.0))
        .field("lifetime", &ParticleEmitter::lifetime, engine::atLeast(0.0))
        .field("maxParticles", &ParticleEmitter::maxParticles, engine::atLeast(0))
        .field("playing", &ParticleEmitter::playing)
        .field("color", &ParticleEmitter::color);
}

void ParticleEmitter::emit(int count) {
    const double now = world().time().timeAsDouble();
    for (int i = 0; i < count && particleCount() < maxParticles; ++i) births_.push_back(now);
}

void ParticleEmitter::onFrame() {
    // All share one lifetime, so the oldest expire first and checking the front is enough. This
    // runs even when not playing, so remaining particles still die out.
    const double now = world().time().timeAsDouble();
    while (!births_.empty() && births_.front() + lifetime <= now + clockTolerance) births_.pop_front();
    if (!playing) return;
    owed_ += static_cast<double>(rate) * world().time().deltaTime();
    // At rate 10 and 0.0625 s frames, 0.625 is owed, then 1.25: one is born and 0.25 carries over.
    // Births beyond maxParticles are lost, not owed.
    const double whole = std::floor(owed_);
    owed_ -= whole;
    emit(static_cast<int>(whole));
}

}  // namespace engine
