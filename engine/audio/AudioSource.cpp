/*
 * Connects a source component to its world's audio system, which owns the sounding voices. The
 * source holds settings only: play and playOneShot hand over a clip, and stop and isPlaying ask
 * about voices by this source's identity.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/data/Reflect.h"

namespace engine {

void AudioSource::reflect(TypeBuilder<AudioSource>& t) {
    t.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume, engine::within(0.0, 1.0))
        .field("pitch", &AudioSource::pitch)
        .field("loop", &AudioSource::loop)
        .field("mute", &AudioSource::mute)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("spatialBlend", &AudioSource::spatialBlend, engine::within(0.0, 1.0))
        .field("minDistance", &AudioSource::minDistance, engine::atLeast(0.0))
        .field("maxDistance", &AudioSource::maxDistance, engine::atLeast(0.0))
        .field("outputGroup", &AudioSource::outputGroup);
}

void AudioSource::play() {
    if (!isActiveAndEnabled()) return;
    AudioSystem& audio = AudioSystem::of(world());
    // Ends every voice of this source, one-shots included. It comes before the clip test, so
    // playing with no clip still silences the source.
    audio.stop(*this);
    if (clip) audio.play(*this, clip, 1, false);
}

void AudioSource::playOneShot(const AudioClipRef& oneShotClip, float volumeScale) {
    // Nothing is stopped first, so one-shots overlap the source's clip and each other.
    if (isActiveAndEnabled() && oneShotClip) AudioSystem::of(world()).play(*this, oneShotClip, volumeScale, true);
}

void AudioSource::stop() { AudioSystem::of(world()).stop(*this); }

bool AudioSource::isPlaying() const { return AudioSystem::of(world()).isPlaying(*this); }

void AudioSource::onActivate() {
    if (playOnAwake) play();
}

// Not guarded by the active check, unlike play, so it works while the source is going inactive.
void AudioSource::onDeactivate() { stop(); }

}  // namespace engine
