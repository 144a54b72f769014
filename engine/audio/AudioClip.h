#pragma once
// A recorded sound: 16-bit PCM samples, interleaved by channel. Content names a clip by its WAV file's
// name ("FootStep" for sounds/FootStep.wav). A clip from a file is loaded by its header alone (rate,
// channels, length); its samples stay in the file until a backend that plays them asks (readSamples),
// so a run that only records sounds never decodes one.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/Codec.h"

namespace engine {

struct AudioClip {
    std::string name;
    std::string file;  // where it came from; empty for clips made in code
    int sampleRate = 44100;
    int channels = 1;
    std::vector<std::int16_t> samples;  // held by clips made in code or decoded from bytes
    // Where a clip loaded by its header keeps its samples: the data chunk of its file.
    struct InFile {
        std::uint64_t offset = 0, bytes = 0;
        int bits = 16;
    };
    std::optional<InFile> inFile;

    std::size_t frames() const;
    // Seconds.
    float length() const { return sampleRate > 0 ? static_cast<float>(frames()) / static_cast<float>(sampleRate) : 0.0f; }
};

using AudioClipRef = std::shared_ptr<const AudioClip>;

class Resources;

// A sound clip of the content by name, its header read once (the samples stay in the file until a backend
// reads them); nullptr, with a log line naming the file, when missing or broken.
AudioClipRef loadClip(Resources& resources, std::string_view name);
bool hasClip(const Resources& resources, std::string_view name);
// A clip made in code (tests, tools), found by its name from then on.
void addClip(Resources& resources, AudioClipRef clip);

// A RIFF/WAVE image of 8- or 16-bit PCM, samples decoded; nothing, with `error` saying what is wrong, otherwise.
std::optional<AudioClip> parseWav(std::span<const std::uint8_t> bytes, std::string name, std::string& error);
// A WAV file checked and read by its chunk headers only; the samples are left in the file.
std::optional<AudioClip> loadWavHeader(const std::string& path, std::string name, std::string& error);
// The clip's samples: its own, or decoded from its file; nothing, with `error`, when the file no longer holds them.
std::optional<std::vector<std::int16_t>> readSamples(const AudioClip& clip, std::string& error);
// The bytes of a 16-bit PCM WAV file holding the clip's samples in memory (the sound tool writes these).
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
