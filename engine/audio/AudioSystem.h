#pragma once
// Tracks every sounding voice and keeps the backend in step: starts on play, the changes of volume,
// mute, pitch and position at the end of each frame, stops when a clip ends, its source stops, goes
// inactive or is destroyed. Without a backend set it records (headless runs, tests).
// Mixer groups, named by the sources' outputGroup, scale and mute every voice on them, sounding ones
// included (from the end of the frame the group changes in).
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/world/World.h"

namespace engine {

class AudioListener;
class AudioSource;

struct MixerGroup {
    float volume = 1;  // 0..1
    bool mute = false;
};

class AudioSystem : public WorldSystem {
public:
    explicit AudioSystem(World& world);
    static AudioSystem& of(World& world) { return world.system<AudioSystem>(); }

    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() { return *backend_; }
    // The recording, when the backend is the recording one.
    RecordingAudioBackend* recording() { return dynamic_cast<RecordingAudioBackend*>(backend_.get()); }

    void play(AudioSource& source, const AudioClipRef& clip, float volumeScale, bool oneShot);
    void stop(const AudioSource& source);
    bool isPlaying(const AudioSource& source) const;

    // A group nobody has set is at full volume, unmuted; so is the master (the empty name).
    void setGroup(std::string_view name, MixerGroup group);
    MixerGroup group(std::string_view name) const;

    // Active listeners, kept by AudioListener itself; the first is the ears.
    void addListener(AudioListener& listener);
    void removeListener(const AudioListener& listener);

    void endFrame(World& world) override;

private:
    struct Sounding {
        Voice voice;
        Ref<AudioSource> source;
        float volumeScale = 1;
        double endsAt = 0;  // real time; never for loops
    };
    Voice snapshot(const AudioSource& source, const AudioClipRef& clip, float volumeScale, bool oneShot) const;
    // What of a voice follows its source while it plays, apart from the rest of the snapshot: checked for
    // every voice every frame, so it copies nothing.
    struct Live {
        float volume = 0, pitch = 1, spatialBlend = 0;
        bool mute = false;
        Vec3 position;
    };
    Live live(const AudioSource& source, float volumeScale) const;
    static double endOf(const Voice& v, double now);

    World& world_;
    std::unique_ptr<AudioBackend> backend_;
    std::vector<Sounding> sounding_;
    std::map<std::string, MixerGroup, std::less<>> groups_;
    std::vector<Ref<AudioListener>> listeners_;
    std::uint64_t nextVoice_ = 1;
};

}  // namespace engine
