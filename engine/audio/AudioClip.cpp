/*
 * Turns RIFF/WAVE bytes into clips and back, and keeps loaded clips in the resource store.
 * readLayout walks the chunks through a ByteReader, so one parser serves both memory and files:
 * parseWav decodes the samples at once, while loadWavHeader notes only where they lie and
 * readSamples fetches them later. loadClip caches by name what a file gave, even when that is
 * nothing, and the codecs use it to read clips from content.
 */
#include "engine/audio/AudioClip.h"

#include <cstring>
#include <fstream>
#include <functional>

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/data/Resources.h"

namespace engine {

namespace {

// Low byte first: the bytes 44 AC 00 00 give 0xAC44, which is 44100. The caller makes sure that
// four bytes are there.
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
// The array type admits only four-character tags; the fifth element is the terminator and is not
// written.
void putTag(std::vector<std::uint8_t>& out, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}
void put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

}  // namespace

// A frame is one sample for each channel. 176400 bytes of 16-bit stereo are 88200 samples, so
// 44100 frames. A clip still in its file is counted from its byte length, without reading it.
std::size_t AudioClip::frames() const {
    const std::size_t count = inFile ? static_cast<std::size_t>(inFile->bytes) / static_cast<std::size_t>(inFile->bits / 8)
                                     : samples.size();
    return channels > 0 ? count / static_cast<std::size_t>(channels) : 0;
}

namespace {

// Fills `out` with the `n` bytes at `at`; false when the source has fewer.
using ByteReader = std::function<bool(std::uint64_t at, std::size_t n, std::uint8_t* out)>;

// The clip's format and where its data chunk is, from the chunk headers alone. Chunks are walked by
// their declared sizes, each checked against what is left of the file.
std::optional<AudioClip> readLayout(std::uint64_t total, const ByteReader& read, std::string name, std::string& error) {
    // Shared by all header reads, the longest being 16 bytes. Reading the format body overwrites
    // the chunk header, which is why the size is copied out first.
    std::uint8_t head[16];
    if (total < 12 || !read(0, 12, head) || std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0) {
        error = "not a RIFF/WAVE file";
        return std::nullopt;
    }
    AudioClip clip;
    clip.name = std::move(name);
    int bits = 0;
    bool haveFormat = false;
    // With a 16-byte format chunk first, the walk goes from 12 to 36 (12 + 8 + 16), and a data
    // chunk there has its body at 44. Chunks with other tags are stepped over.
    for (std::uint64_t at = 12; at + 8 <= total;) {
        if (!read(at, 8, head)) break;
        const std::uint32_t size = u32(head, 4);
        const std::uint64_t body = at + 8;
        // The loop condition keeps body within total, so this subtraction cannot wrap, while
        // adding a huge size to body is avoided.
        if (size > total - body) {
            error = "chunk '" + std::string(reinterpret_cast<const char*>(head), 4) + "' runs past the end of the file";
            return std::nullopt;
        }
        if (std::memcmp(head, "fmt ", 4) == 0) {
            // Only the first 16 bytes matter here; a longer format chunk is accepted and its tail
            // skipped by the declared size.
            if (size < 16 || !read(body, 16, head)) {
                error = "format chunk too short";
                return std::nullopt;
            }
            if (u16(head, 0) != 1) {
                error = "only PCM is supported (format " + std::to_string(u16(head, 0)) + ")";
                return std::nullopt;
            }
            clip.channels = u16(head, 2);
            clip.sampleRate = static_cast<int>(u32(head, 4));
            bits = u16(head, 14);
            if (clip.channels < 1 || clip.channels > 8 || clip.sampleRate < 1000 || clip.sampleRate > 384000 ||
                (bits != 8 && bits != 16)) {
                error = "unsupported format: " + std::to_string(clip.channels) + " channels, " +
                        std::to_string(clip.sampleRate) + " Hz, " + std::to_string(bits) + " bits";
                return std::nullopt;
            }
            haveFormat = true;
        } else if (std::memcmp(head, "data", 4) == 0) {
            if (!haveFormat) {
                error = "data before the format chunk";
                return std::nullopt;
            }
            // The walk ends at the first data chunk, so whatever follows it is not looked at. The
            // range noted here has been checked against the total, which parseWav relies on when
            // it slices the bytes.
            clip.inFile = AudioClip::InFile{body, size, bits};
            return clip;
        }
        at = body + size + (size & 1u);  // chunks are padded to an even length
    }
    error = haveFormat ? "no data chunk" : "no format chunk";
    return std::nullopt;
}

// 16-bit samples are taken as they are. 8-bit ones are unsigned with silence at 128, so they are
// centred and scaled: 128 gives 0, 0 gives -32768 and 255 gives 32512. An odd last byte of 16-bit
// data is dropped by the division.
std::vector<std::int16_t> decodePcm(std::span<const std::uint8_t> data, int bits) {
    const std::size_t count = data.size() / static_cast<std::size_t>(bits / 8);
    std::vector<std::int16_t> out(count);
    for (std::size_t i = 0; i < count; ++i)
        out[i] = bits == 16 ? static_cast<std::int16_t>(u16(data, 2 * i)) : static_cast<std::int16_t>((data[i] - 128) * 256);
    return out;
}

// The reader holds a reference to the stream, which must outlive it.
ByteReader fileReader(std::ifstream& in) {
    return [&in](std::uint64_t at, std::size_t n, std::uint8_t* out) {
        // A short read leaves the stream's fail and end flags set, and the seek would then fail;
        // clearing them makes each read independent of the last.
        in.clear();
        in.seekg(static_cast<std::streamoff>(at));
        in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(n));
        return in.gcount() == static_cast<std::streamsize>(n);
    };
}

}  // namespace

std::optional<AudioClip> parseWav(std::span<const std::uint8_t> b, std::string name, std::string& error) {
    const ByteReader read = [b](std::uint64_t at, std::size_t n, std::uint8_t* out) {
        // Testing the offset first keeps the subtraction from wrapping.
        if (at > b.size() || n > b.size() - at) return false;
        std::memcpy(out, b.data() + at, n);
        return true;
    };
    auto clip = readLayout(b.size(), read, std::move(name), error);
    if (!clip) return std::nullopt;
    clip->samples = decodePcm(b.subspan(clip->inFile->offset, clip->inFile->bytes), clip->inFile->bits);
    // From here the clip owns its samples. Were the file range left in place, frames() would count
    // by it and readSamples would try to open a file that the clip does not have.
    clip->inFile.reset();
    return clip;
}

std::optional<AudioClip> loadWavHeader(const std::string& path, std::string name, std::string& error) {
    // Opened at the end so that tellg gives the file's size, the bound for every chunk check.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        error = "cannot be read";
        return std::nullopt;
    }
    const auto total = static_cast<std::uint64_t>(in.tellg());
    auto clip = readLayout(total, fileReader(in), std::move(name), error);
    // readSamples opens the file again by this path.
    if (clip) clip->file = path;
    return clip;
}

std::optional<std::vector<std::int16_t>> readSamples(const AudioClip& clip, std::string& error) {
    // A clip without a file range already holds its samples and gets a copy of them returned.
    if (!clip.inFile) return clip.samples;
    std::ifstream in(clip.file, std::ios::binary);
    std::vector<std::uint8_t> data(static_cast<std::size_t>(clip.inFile->bytes));
    // The file may have changed since its header was read, so a short read is reported as an error
    // and no partial samples are returned.
    if (!in || !fileReader(in)(clip.inFile->offset, data.size(), data.data())) {
        error = clip.file + ": cannot be read to the end of its samples";
        return std::nullopt;
    }
    return decodePcm(data, clip.inFile->bits);
}

// Writes the fixed 44-byte header, then the samples from memory. A clip whose samples are still in
// its file has none here and would give an empty data chunk.
std::vector<std::uint8_t> encodeWav(const AudioClip& clip) {
    const auto dataBytes = static_cast<std::uint32_t>(clip.samples.size() * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    putTag(out, "RIFF");
    // The RIFF size leaves out its own 8-byte header: 4 for the WAVE tag, 24 for the format chunk
    // and 8 for the data header make 36.
    put32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, 1);
    put16(out, static_cast<std::uint16_t>(clip.channels));
    put32(out, static_cast<std::uint32_t>(clip.sampleRate));
    // Bytes per second, then bytes per frame: 44100 Hz stereo gives 176400 and 4.
    put32(out, static_cast<std::uint32_t>(clip.sampleRate * clip.channels * 2));
    put16(out, static_cast<std::uint16_t>(clip.channels * 2));
    put16(out, 16);
    putTag(out, "data");
    put32(out, dataBytes);
    for (std::int16_t s : clip.samples) put16(out, static_cast<std::uint16_t>(s));
    return out;
}

AudioClipRef loadClip(Resources& resources, std::string_view name) {
    // A name cached as none also ends here, returning nullptr with no second log line. A name
    // without a file is not cached, so it is logged on each call and can still be added later.
    if (resources.isCached<AudioClip>(name)) return resources.cached<AudioClip>(name);
    const std::string* file = resources.soundFile(name);
    if (!file) {
        log::error("no sound clip named " + text::quote(name));
        return nullptr;
    }
    std::string error;
    auto clip = loadWavHeader(*file, std::string(name), error);
    if (!clip) {
        // Kept as none, so a damaged file is read and reported once however often it is named.
        log::error(*file + ": " + error);
        resources.cache<AudioClip>(name, nullptr);
        return nullptr;
    }
    auto shared = std::make_shared<const AudioClip>(std::move(*clip));
    resources.cache<AudioClip>(name, shared);
    return shared;
}

bool hasClip(const Resources& resources, std::string_view name) {
    return resources.isCached<AudioClip>(name) || resources.soundFile(name);
}

void addClip(Resources& resources, AudioClipRef clip) {
    // Copied before the clip is moved away. The clip must not be null.
    const std::string name = clip->name;
    resources.cache<AudioClip>(name, std::move(clip));
}

namespace {

// False when the clip is skipped: its file exists but cannot be used (the store has logged why).
bool readClip(AudioClipRef& out, const Json& j, ReadContext& ctx) {
    // Null and an empty name both read as no clip and count as success, so a list keeps an empty
    // entry for them.
    out.reset();
    if (j.is_null()) return true;
    std::string name;
    Codec<std::string>::read(name, j, ctx);
    if (name.empty()) return true;
    Resources* resources = ctx.resources();
    // The code below depends on fail not returning, since it dereferences the store.
    if (!resources) ctx.fail("sound clip '" + name + "' read without a resource store");
    if (!hasClip(*resources, name)) ctx.fail("no sound clip named '" + name + "'");
    out = loadClip(*resources, name);
    if (out) return true;
    log::error(ctx.file() + ctx.pointer() + ": sound clip '" + name + "' is damaged and left out");
    return false;
}

}  // namespace

// The result can be ignored, because a skipped clip has already left out null.
void Codec<AudioClipRef>::read(AudioClipRef& out, const Json& j, ReadContext& ctx) { readClip(out, j, ctx); }

void Codec<std::vector<AudioClipRef>>::read(std::vector<AudioClipRef>& out, const Json& j, ReadContext& ctx) {
    if (!j.is_array()) ctx.fail("expected an array, got " + jsonKindName(j));
    out.clear();
    for (std::size_t i = 0; i < j.size(); ++i) {
        // While this is in scope, the context's JSON pointer includes the element's index, so
        // errors and log lines name the right entry.
        ReadContext::At at(ctx, i);
        AudioClipRef clip;
        if (readClip(clip, j[i], ctx)) out.push_back(std::move(clip));
    }
}

}  // namespace engine
