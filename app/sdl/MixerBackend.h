#pragma once
// Sound through SDL_mixer: each voice plays on a mixer channel, placed by its angle and distance from
// the listener when it is spatial. A clip is decoded and converted to the device's format on its first
// play, and kept.
#include <map>
#include <memory>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace app {

class MixerBackend : public engine::AudioBackend {
public:
    // Nothing when no audio device can be opened (the caller keeps the recording backend then).
    static std::unique_ptr<MixerBackend> open();
    ~MixerBackend() override;

    void start(const engine::Voice& voice) override;
    void update(const engine::Voice& voice) override;
    void stop(std::uint64_t voiceId) override;
    void setListener(engine::Vec3 position, engine::Quat rotation) override;

private:
    MixerBackend() = default;
    Mix_Chunk* chunk(const engine::AudioClipRef& clip);
    void apply(int channel, const engine::Voice& voice);

    std::map<const engine::AudioClip*, std::pair<engine::AudioClipRef, Mix_Chunk*>> chunks_;
    std::map<std::uint64_t, int> channels_;  // voice -> channel
    engine::Vec3 listener_;
    engine::Quat listenerRotation_;
};

}  // namespace app
