#pragma once
// Where sound goes: the window's mixer, or a recording for headless runs and tests. The audio system
// tells the backend when a voice starts, changes (volume, mute, position) and stops; a backend never
// reaches back into the world.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/BoundedLog.h"
#include "engine/core/Name.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"

namespace engine {

// One sounding clip: a source's own play or one of its one-shots.
struct Voice {
    std::uint64_t id = 0;
    AudioClipRef clip;
    std::string entity;  // the source's entity, for records and logs
    float volume = 1;    // source volume, times the one-shot's scale and its mixer group's volume
    float pitch = 1;
    bool loop = false;
    bool mute = false;   // the source's mute or its mixer group's
    bool oneShot = false;
    float spatialBlend = 0;  // 0: plain stereo, 1: fully placed in the world
    float minDistance = 1, maxDistance = 500;
    std::string outputGroup;
    Vec3 position;
    double startTime = 0;  // game clock
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void start(const Voice& voice) = 0;
    virtual void update(const Voice& voice) = 0;
    virtual void stop(std::uint64_t voiceId) = 0;
    virtual void setListener(Vec3 position, Quat rotation) = 0;
};

// Keeps every start, for tests and the headless report (the oldest go once the cap is reached), and
// what each sounding voice is like now, so a change to a playing sound can be seen. Records hold interned
// names, so keeping one copies no text.
class RecordingAudioBackend : public AudioBackend {
public:
    struct Play {
        std::uint64_t voice;
        Name clip;
        Name entity;
        float volume;
        bool mute, loop, oneShot;
        float spatialBlend, minDistance;
        Name outputGroup;
        Vec3 position;
        double time;
    };
    // By voice id, ascending: ids only grow, so a start appends.
    using Sounding = std::vector<std::pair<std::uint64_t, Play>>;
    static constexpr std::size_t cap = 100000;

    void start(const Voice& v) override;
    void update(const Voice& v) override;
    void stop(std::uint64_t voiceId) override;
    void setListener(Vec3 position, Quat) override { listener_ = position; }

    const BoundedLog<Play>& plays() const { return plays_; }
    // The voices sounding now, by id, as last started or updated.
    const Sounding& sounding() const { return sounding_; }
    std::size_t stops() const { return stops_; }
    std::size_t updates() const { return updates_; }
    Vec3 listener() const { return listener_; }
    void clear() { plays_.clear(); }

private:
    BoundedLog<Play> plays_{cap};
    void setSounding(const Play& play);

    Sounding sounding_;
    std::size_t stops_ = 0, updates_ = 0;
    Vec3 listener_;
};

}  // namespace engine
