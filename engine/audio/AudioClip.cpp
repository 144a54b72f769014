#include "engine/audio/AudioClip.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/data/Resources.h"

namespace engine {

namespace {

std::uint32_t u32(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
           static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
std::uint16_t u16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void putTag(std::vector<std::uint8_t>& out, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}
void put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

}  // namespace

std::optional<AudioClip> parseWav(std::span<const std::uint8_t> b, std::string name, std::string& error) {
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
        error = "not a RIFF/WAVE file";
        return std::nullopt;
    }
    AudioClip clip;
    clip.name = std::move(name);
    int bits = 0;
    bool haveFormat = false;
    // Chunks are walked by their declared sizes, each checked against what is left of the file.
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::uint32_t size = u32(b, at + 4);
        const std::size_t body = at + 8;
        if (size > b.size() - body) {
            error = "chunk '" + std::string(reinterpret_cast<const char*>(&b[at]), 4) + "' runs past the end of the file";
            return std::nullopt;
        }
        if (std::memcmp(&b[at], "fmt ", 4) == 0) {
            if (size < 16) {
                error = "format chunk too short";
                return std::nullopt;
            }
            if (u16(b, body) != 1) {
                error = "only PCM is supported (format " + std::to_string(u16(b, body)) + ")";
                return std::nullopt;
            }
            clip.channels = u16(b, body + 2);
            clip.sampleRate = static_cast<int>(u32(b, body + 4));
            bits = u16(b, body + 14);
            if (clip.channels < 1 || clip.channels > 8 || clip.sampleRate < 1000 || clip.sampleRate > 384000 ||
                (bits != 8 && bits != 16)) {
                error = "unsupported format: " + std::to_string(clip.channels) + " channels, " +
                        std::to_string(clip.sampleRate) + " Hz, " + std::to_string(bits) + " bits";
                return std::nullopt;
            }
            haveFormat = true;
        } else if (std::memcmp(&b[at], "data", 4) == 0) {
            if (!haveFormat) {
                error = "data before the format chunk";
                return std::nullopt;
            }
            const std::size_t bytesPerSample = static_cast<std::size_t>(bits / 8);
            const std::size_t count = size / bytesPerSample;
            clip.samples.resize(count);
            for (std::size_t i = 0; i < count; ++i)
                clip.samples[i] = bits == 16 ? static_cast<std::int16_t>(u16(b, body + 2 * i))
                                             : static_cast<std::int16_t>((b[body + i] - 128) * 256);
            return clip;
        }
        at = body + size + (size & 1u);  // chunks are padded to an even length
    }
    error = haveFormat ? "no data chunk" : "no format chunk";
    return std::nullopt;
}

std::optional<AudioClip> loadWav(const std::string& path, std::string name, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot be read";
        return std::nullopt;
    }
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto clip = parseWav(bytes, std::move(name), error);
    if (clip) clip->file = path;
    return clip;
}

std::vector<std::uint8_t> encodeWav(const AudioClip& clip) {
    const auto dataBytes = static_cast<std::uint32_t>(clip.samples.size() * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    putTag(out, "RIFF");
    put32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, 1);
    put16(out, static_cast<std::uint16_t>(clip.channels));
    put32(out, static_cast<std::uint32_t>(clip.sampleRate));
    put32(out, static_cast<std::uint32_t>(clip.sampleRate * clip.channels * 2));
    put16(out, static_cast<std::uint16_t>(clip.channels * 2));
    put16(out, 16);
    putTag(out, "data");
    put32(out, dataBytes);
    for (std::int16_t s : clip.samples) put16(out, static_cast<std::uint16_t>(s));
    return out;
}

namespace {

// False when the clip is skipped: its file exists but cannot be used (the store has logged why).
bool readClip(AudioClipRef& out, const Json& j, ReadContext& ctx) {
    out.reset();
    if (j.is_null()) return true;
    std::string name;
    Codec<std::string>::read(name, j, ctx);
    if (name.empty()) return true;
    Resources* resources = ctx.resources();
    if (!resources) ctx.fail("sound clip '" + name + "' read without a resource store");
    if (!resources->hasAudioClip(name)) ctx.fail("no sound clip named '" + name + "'");
    out = resources->audioClip(name);
    if (out) return true;
    log::error(ctx.file() + ctx.pointer() + ": sound clip '" + name + "' is damaged and left out");
    return false;
}

}  // namespace

void Codec<AudioClipRef>::read(AudioClipRef& out, const Json& j, ReadContext& ctx) { readClip(out, j, ctx); }

void Codec<std::vector<AudioClipRef>>::read(std::vector<AudioClipRef>& out, const Json& j, ReadContext& ctx) {
    if (!j.is_array()) ctx.fail("expected an array, got " + jsonKindName(j));
    out.clear();
    for (std::size_t i = 0; i < j.size(); ++i) {
        ReadContext::At at(ctx, i);
        AudioClipRef clip;
        if (readClip(clip, j[i], ctx)) out.push_back(std::move(clip));
    }
}

}  // namespace engine
