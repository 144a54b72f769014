/*
 * Plays the engine's voices on SDL_mixer channels. start() puts a voice's clip on a free channel
 * and remembers that channel under the voice's id; update() and stop() look it up there and ignore
 * an id they do not find. Volume and direction are worked out against the position and rotation
 * last given to setListener(), so a moved listener reaches a playing voice only at that voice's
 * next update. Decoded clips stay cached until the backend is destroyed.
 */
#include "app/sdl/MixerBackend.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace app {

std::unique_ptr<MixerBackend> MixerBackend::open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        engine::log::warning(std::string("no sound: ") + Mix_GetError());
        return nullptr;
    }
    // At most 48 voices sound at once; start() drops a voice that finds no free channel.
    Mix_AllocateChannels(48);
    return std::unique_ptr<MixerBackend>(new MixerBackend());
}

MixerBackend::~MixerBackend() {
    // Playback ends before the chunks it reads are freed, and the chunks go before the device
    // closes.
    Mix_HaltChannel(-1);
    for (auto& [clip, entry] : chunks_) Mix_FreeChunk(entry.second);
    Mix_CloseAudio();
}

Mix_Chunk* MixerBackend::chunk(const engine::AudioClipRef& clip) {
    if (auto it = chunks_.find(clip.get()); it != chunks_.end()) return it->second.second;
    // Decoded here, on the clip's first play: content loading reads headers only. The mixer converts a
    // WAV image in memory to the device's format.
    std::string error;
    auto samples = engine::readSamples(*clip, error);
    Mix_Chunk* c = nullptr;
    if (samples) {
        // Samples are put into a copy, so the shared clip stays as it was loaded.
        engine::AudioClip pcm = *clip;
        pcm.samples = std::move(*samples);
        pcm.inFile.reset();
        const auto bytes = engine::encodeWav(pcm);
        c = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
        if (!c) error = Mix_GetError();
    }
    if (!c) engine::log::warning("cannot play '" + clip->name + "': " + error);
    // A failure is cached as null too, so a broken clip is tried and logged once.
    chunks_.emplace(clip.get(), std::make_pair(clip, c));
    return c;
}

void MixerBackend::apply(int channel, const engine::Voice& v) {
    const float volume = v.mute ? 0.0f : std::clamp(v.volume, 0.0f, 1.0f);
    float attenuation = 1.0f;
    Sint16 angle = 0;
    Uint8 distance = 0;
    if (v.spatialBlend > 0) {
        const engine::Vec3 offset = v.position - listener_;
        const float d = offset.length();
        // Full volume inside the minimum distance, then falling off as 1/distance.
        attenuation = d <= v.minDistance ? 1.0f : v.minDistance / d;
        // Blends between flat and spatial volume: minimum distance 2 at distance 8 gives 0.25, and
        // a blend of 0.5 raises that to 0.625.
        attenuation = 1.0f + (attenuation - 1.0f) * v.spatialBlend;
        const engine::Vec3 right = listenerRotation_ * engine::Vec3::right();
        const engine::Vec3 forward = listenerRotation_ * engine::Vec3::forward();
        const float a = std::atan2(engine::Vec3::dot(offset, right), engine::Vec3::dot(offset, forward));
        angle = static_cast<Sint16>(std::lround(a * 180.0f / 3.1415927f * v.spatialBlend));
        distance = 0;
    }
    Mix_Volume(channel, static_cast<int>(std::lround(volume * attenuation * MIX_MAX_VOLUME)));
    // Distance stays 0 because the volume already holds the falloff.
    Mix_SetPosition(channel, angle, distance);
}

void MixerBackend::start(const engine::Voice& v) {
    Mix_Chunk* c = v.clip ? chunk(v.clip) : nullptr;
    if (!c) return;
    const int channel = Mix_PlayChannel(-1, c, v.loop ? -1 : 0);
    if (channel < 0) return;  // every channel busy: the quietest loss is this sound
    // A voice that ended by itself still has its entry here. Once the mixer reuses the channel
    // that entry must go, or updating or stopping the old voice would act on the new sound.
    for (auto it = channels_.begin(); it != channels_.end();)
        it = it->second == channel ? channels_.erase(it) : std::next(it);
    channels_[v.id] = channel;
    apply(channel, v);
}

void MixerBackend::update(const engine::Voice& v) {
    if (auto it = channels_.find(v.id); it != channels_.end()) apply(it->second, v);
}

void MixerBackend::stop(std::uint64_t voiceId) {
    auto it = channels_.find(voiceId);
    if (it == channels_.end()) return;
    Mix_HaltChannel(it->second);
    channels_.erase(it);
}

void MixerBackend::setListener(engine::Vec3 position, engine::Quat rotation) {
    listener_ = position;
    listenerRotation_ = rotation;
}

}  // namespace app
