/*
 * Keeps the list of sounding voices and reports their starts, changes and stops to a backend. play
 * takes a snapshot of the source and starts a voice; endFrame then drops voices that have ended or
 * lost their source, sends on what changed in the others, and places the ears. The recording
 * backend here mirrors the same calls into a log and a table sorted by voice id.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"

namespace engine {

namespace {
RecordingAudioBackend::Play recordOf(const Voice& v) {
    // Views, not a std::string from a conditional, so interning an already known name copies nothing.
    const Name clip(v.clip ? std::string_view(v.clip->name) : std::string_view());
    return {v.id,           clip,          Name(v.entity),      v.volume,   v.mute,     v.loop,
            v.oneShot,      v.spatialBlend, v.minDistance,      Name(v.outputGroup), v.position, v.startTime};
}

// Finds the first entry whose id is not below voiceId. That may be a different voice or the end,
// so callers check both before using it.
auto byVoice(RecordingAudioBackend::Sounding& sounding, std::uint64_t voiceId) {
    return std::lower_bound(sounding.begin(), sounding.end(), voiceId,
                            [](const auto& entry, std::uint64_t id) { return entry.first < id; });
}
}  // namespace

void RecordingAudioBackend::setSounding(const Play& play) {
    auto it = byVoice(sounding_, play.voice);
    // Inserting at the lower bound keeps the table sorted, which the binary search needs.
    if (it != sounding_.end() && it->first == play.voice)
        it->second = play;
    else
        sounding_.emplace(it, play.voice, play);
}

void RecordingAudioBackend::start(const Voice& v) {
    plays_.push_back(recordOf(v));
    setSounding(plays_.back());
}

void RecordingAudioBackend::update(const Voice& v) {
    ++updates_;
    setSounding(recordOf(v));
}

void RecordingAudioBackend::stop(std::uint64_t voiceId) {
    ++stops_;
    // A stop for an unknown id is still counted but removes nothing.
    if (auto it = byVoice(sounding_, voiceId); it != sounding_.end() && it->first == voiceId) sounding_.erase(it);
}

AudioSystem::AudioSystem(World& world) : world_(world), backend_(std::make_unique<RecordingAudioBackend>()) {}

void AudioSystem::setBackend(std::unique_ptr<AudioBackend> backend) {
    // The old backend is told to stop each voice before it is replaced. Voices do not carry over
    // to the new one; mixer groups and listeners stay. Passing null goes back to recording.
    for (const Sounding& s : sounding_) backend_->stop(s.voice.id);
    sounding_.clear();
    backend_ = backend ? std::move(backend) : std::make_unique<RecordingAudioBackend>();
}

AudioSystem::Live AudioSystem::live(const AudioSource& source, float volumeScale) const {
    const MixerGroup bus = group(source.outputGroup);
    Live l;
    // The scale has a floor of 0 but no ceiling, so a one-shot can exceed the source's own volume:
    // 0.5 with scale 2 on a bus at 0.5 gives 0.5, and on a full bus 1.
    l.volume = std::clamp(source.volume, 0.0f, 1.0f) * std::max(volumeScale, 0.0f) * std::clamp(bus.volume, 0.0f, 1.0f);
    l.pitch = source.pitch;
    l.mute = source.mute || bus.mute;
    l.spatialBlend = std::clamp(source.spatialBlend, 0.0f, 1.0f);
    l.position = source.transform().position();
    return l;
}

// Leaves id and startTime unset: play assigns new ones, while endFrame carries over those of the
// voice it replaces.
Voice AudioSystem::snapshot(const AudioSource& source, const AudioClipRef& clip, float volumeScale, bool oneShot) const {
    const Live l = live(source, volumeScale);
    Voice v;
    v.clip = clip;
    v.entity = source.entity().name();
    v.volume = l.volume;
    v.pitch = l.pitch;
    // A one-shot plays once even when its source loops.
    v.loop = !oneShot && source.loop;
    v.mute = l.mute;
    v.oneShot = oneShot;
    v.spatialBlend = l.spatialBlend;
    v.minDistance = source.minDistance;
    v.maxDistance = source.maxDistance;
    v.outputGroup = source.outputGroup;
    v.position = l.position;
    return v;
}

// Pitch shortens or stretches the clip: 3 seconds at pitch 2 end after 1.5, and a 1-second clip at
// pitch 0 ends after 100. A negative pitch counts by its size. The clip must not be null.
double AudioSystem::endOf(const Voice& v, double now) {
    if (v.loop) return std::numeric_limits<double>::infinity();
    // A pitch near zero would hold the voice for ever; the floor keeps it finite.
    return now + static_cast<double>(v.clip->length()) / std::max(std::abs(v.pitch), 0.01f);
}

void AudioSystem::play(AudioSource& source, const AudioClipRef& clip, float volumeScale, bool oneShot) {
    Sounding s;
    s.voice = snapshot(source, clip, volumeScale, oneShot);
    s.voice.id = nextVoice_++;
    // Two clocks are used: the start is stamped with game time for the records, while the end is
    // reckoned in real time, so pausing the game does not prolong a voice.
    s.voice.startTime = world_.time().timeAsDouble();
    s.source = &source;
    s.volumeScale = volumeScale;
    s.endsAt = endOf(s.voice, world_.time().realtimeAsDouble());
    backend_->start(s.voice);
    sounding_.push_back(std::move(s));
}

void AudioSystem::stop(const AudioSource& source) {
    std::erase_if(sounding_, [&](const Sounding& s) {
        if (s.source.get() != &source) return false;
        backend_->stop(s.voice.id);
        return true;
    });
}

bool AudioSystem::isPlaying(const AudioSource& source) const {
    const double now = world_.time().realtimeAsDouble();
    // The end time is checked as well, because a voice that has run out stays in the list until
    // endFrame removes it.
    return std::any_of(sounding_.begin(), sounding_.end(),
                       [&](const Sounding& s) { return s.source.get() == &source && s.endsAt > now; });
}

void AudioSystem::setGroup(std::string_view name, MixerGroup group) {
    if (auto it = groups_.find(name); it != groups_.end())
        it->second = group;
    else
        groups_.emplace(std::string(name), group);
}

// An unknown group name gives a default MixerGroup and does not fail.
MixerGroup AudioSystem::group(std::string_view name) const {
    auto it = groups_.find(name);
    return it == groups_.end() ? MixerGroup{} : it->second;
}

void AudioSystem::addListener(AudioListener& listener) { listeners_.emplace_back(&listener); }

void AudioSystem::removeListener(const AudioListener& listener) {
    // References whose listener is already gone are cleared out on the same pass.
    std::erase_if(listeners_, [&](const Ref<AudioListener>& l) { return l.get() == &listener || !l; });
}

void AudioSystem::endFrame(World& world) {
    const double now = world.time().realtimeAsDouble();
    std::erase_if(sounding_, [&](Sounding& s) {
        const AudioSource* source = s.source.get();
        // The null test must come first, since live and snapshot below read the source.
        if (!source || s.endsAt <= now) {
            backend_->stop(s.voice.id);
            return true;
        }
        // A voice whose source changed nothing it follows keeps its snapshot.
        const Live following = live(*source, s.volumeScale);
        // Exact comparison works because unchanged inputs compute to the same values, so an
        // unchanged voice causes no backend call. Group volume and mute are covered too, as live
        // reads them afresh.
        if (following.volume != s.voice.volume || following.mute != s.voice.mute || following.pitch != s.voice.pitch ||
            following.position != s.voice.position || following.spatialBlend != s.voice.spatialBlend) {
            Voice next = snapshot(*source, s.voice.clip, s.volumeScale, s.voice.oneShot);
            // The backend knows the voice by this id; a new one would make the update look like
            // another sound.
            next.id = s.voice.id;
            next.startTime = s.voice.startTime;
            s.voice = std::move(next);
            backend_->update(s.voice);
        }
        return false;
    });

    // The list is in order of activation, so the first reference that still resolves wins.
    const Entity* ears = nullptr;
    for (const Ref<AudioListener>& listener : listeners_)
        if (const AudioListener* l = listener.get()) {
            ears = &l->entity();
            break;
        }
    // Without a listener the ears stay where they last were: scenes give their camera one.
    if (ears) backend_->setListener(ears->transform().position(), ears->transform().rotation());
}

}  // namespace engine
