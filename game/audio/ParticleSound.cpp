/*
 * Polls the emitter once a frame and restarts the sibling source when the particle total has
 * risen, so several births in one frame give one sound.
 */
#include "game/audio/ParticleSound.h"

#include "engine/audio/AudioSource.h"
#include "engine/data/Reflect.h"
#include "engine/render/ParticleEmitter.h"

namespace game {

void ParticleSound::reflect(engine::TypeBuilder<ParticleSound>& t) {
    t.field("OnBirthSound", &ParticleSound::OnBirthSound).field("emitter", &ParticleSound::emitter);
}

void ParticleSound::onFrame() {
    if (!emitter) return;
    const int count = emitter->particleCount();
    if (particleNum < count)
        if (auto* source = getComponent<engine::AudioSource>()) {
            source->clip = OnBirthSound;
            source->play();
        }
    // Stored even without a source, so old births are not sounded later.
    particleNum = count;
}

}  // namespace game
