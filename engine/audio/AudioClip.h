#pragma once
// A recorded sound: 16-bit PCM samples, interleaved by channel, read from a WAV file of the content.
// Content names a clip by its file's name ("FootStep" for sounds/FootStep.wav).
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/data/Codec.h"

namespace engine {

struct AudioClip {
    std::string name;
    std::string file;  // where it came from; empty for clips made in code
    int sampleRate = 44100;
    int channels = 1;
    std::vector<std::int16_t> samples;

    std::size_t frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
    // Seconds.
    float length() const { return sampleRate > 0 ? static_cast<float>(frames()) / static_cast<float>(sampleRate) : 0.0f; }
};

using AudioClipRef = std::shared_ptr<const AudioClip>;

// A RIFF/WAVE file of 8- or 16-bit PCM; nothing, with `error` saying what is wrong, otherwise.
std::optional<AudioClip> parseWav(std::span<const std::uint8_t> bytes, std::string name, std::string& error);
std::optional<AudioClip> loadWav(const std::string& path, std::string name, std::string& error);
// The bytes of a 16-bit PCM WAV file holding the clip (the sound tool writes these).
std::vector<std::uint8_t> encodeWav(const AudioClip& clip);

// In content: the clip's name, or null for none. An unknown name is a content error (a typo); a clip
// whose file exists but is damaged reads as none, logged, so one bad file does not fail what names it.
template <>
struct Codec<AudioClipRef> {
    static void read(AudioClipRef& out, const Json& j, ReadContext& ctx);
};

// A list of clips leaves a damaged one out and keeps the rest.
template <>
struct Codec<std::vector<AudioClipRef>> {
    static void read(std::vector<AudioClipRef>& out, const Json& j, ReadContext& ctx);
};

}  // namespace engine
