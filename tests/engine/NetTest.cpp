// Downloads, picture decoding and links: every way a hostile or broken server or feed can go wrong
// ends in a clear error and no partial data.
#include <chrono>
#include <cstdio>
#include <future>
#include <random>
#include <thread>

#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

#include "LocalHttpServer.h"
#include "TestWorld.h"
#include "engine/net/Http.h"
#include "engine/net/ImageDecode.h"
#include "engine/net/JobThread.h"
#include "engine/net/Links.h"
#include "engine/net/Reachability.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using testing_support::LocalHttpServer;

// A JPEG of a colour gradient; a grey one with `scans` progressive scans when scans > 0.
Bytes makeJpeg(int width, int height, int scans = 0) {
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    // The error handler must be set before the compressor is created, because creation can already
    // report errors through it.
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // The library allocates this buffer and may replace it as it grows, so `out` and `size` are
    // final only after jpeg_finish_compress(), and the caller frees the buffer.
    jpeg_mem_dest(&c, &out, &size);
    c.image_width = static_cast<JDIMENSION>(width);
    c.image_height = static_cast<JDIMENSION>(height);
    // The colour space has to be set before jpeg_set_defaults(), which chooses the other settings
    // by it. The grey picture has one component, so each scan below names just that one.
    c.input_components = scans > 0 ? 1 : 3;
    c.in_color_space = scans > 0 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&c);
    // DC first and refined, then every AC coefficient on its own, first and refined: 2 + 63 * 2 scans.
    std::vector<jpeg_scan_info> script;
    if (scans > 0) {
        // An entry holds the number of components and their indices, the first and last
        // coefficient, then the bit positions before and after the scan. Ending in 0, 1 it leaves
        // out the lowest bit; ending in 1, 0 it adds that bit.
        script.push_back({1, {0}, 0, 0, 0, 1});
        for (int k = 1; k < 64; ++k) script.push_back({1, {0}, k, k, 0, 1});
        script.push_back({1, {0}, 0, 0, 1, 0});
        for (int k = 1; k < 64; ++k) script.push_back({1, {0}, k, k, 1, 0});
        // Keeps the first `scans` entries, which therefore must not be more than the 128 built
        // above. With 40, that is the first DC scan and AC coefficients 1 to 39.
        script.resize(static_cast<std::size_t>(scans));
        // The compressor keeps this pointer, so the script is declared outside the block and lives
        // until the picture is finished.
        c.scan_info = script.data();
        c.num_scans = scans;
    }
    jpeg_start_compress(&c, TRUE);
    std::vector<unsigned char> row(static_cast<std::size_t>(width * c.input_components));
    while (c.next_scanline < c.image_height) {
        // The value changes along the row and from row to row, wrapping at 256, so the picture is
        // not one flat colour.
        for (std::size_t i = 0; i < row.size(); ++i) row[i] = static_cast<unsigned char>((i * 7 + c.next_scanline * 3) & 0xff);
        JSAMPROW r = row.data();
        // The call takes an array of row pointers, here of length one. It also advances
        // next_scanline, which is what ends the loop.
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    // The bytes are copied before the library's buffer is freed.
    Bytes bytes(out, out + size);
    std::free(out);
    return bytes;
}

Bytes makePng(int width, int height) {
    // The structure must start out zeroed, its version set, before libpng's simplified calls
    // accept it.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    // Every byte is the same, alpha included, so a test can check any of them without working out
    // its place.
    Bytes pixels(static_cast<std::size_t>(width * height * 4), 0x80);
    png_alloc_size_t size = 0;
    // With no buffer the call only works out the size needed. The second call writes, and the
    // resize keeps just the bytes written.
    png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
    Bytes out(size);
    png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr);
    out.resize(size);
    return out;
}

// A PNG of any colour type, depth and interlacing through libpng's own writer; `samples` holds each row's
// packed samples, one row after the other. `idatChunkBytes` splits the image data into chunks that small.
Bytes writePng(int width, int height, int colorType, int bitDepth, bool interlaced, const Bytes& samples,
               std::size_t idatChunkBytes = 8192) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    Bytes out;
    // libpng hands over its output in pieces. The callback gets `out` back through the io pointer
    // and appends each piece.
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, std::size_t n) {
            auto* o = static_cast<Bytes*>(png_get_io_ptr(p));
            o->insert(o->end(), data, data + n);
        },
        nullptr);
    // The size of this buffer sets how much image data goes into one IDAT chunk, so 8 gives a file
    // of many tiny chunks. It must be set before anything is written.
    png_set_compression_buffer_size(png, idatChunkBytes);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), bitDepth, colorType,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // The row length follows from the data: 16-bit RGB of 7x2 is 84 bytes, so 42 per row.
    // `samples` must therefore hold full rows and `height` must not be 0.
    const std::size_t stride = samples.size() / static_cast<std::size_t>(height);
    std::vector<png_bytep> rows;
    for (int y = 0; y < height; ++y) rows.push_back(const_cast<png_bytep>(samples.data() + stride * static_cast<std::size_t>(y)));
    // All rows are passed at once, so for an interlaced picture libpng makes the passes over them
    // itself.
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Adds one chunk: length, type, data, checksum. `type` must have four characters. The order of
// chunks is left to the caller.
void appendChunk(Bytes& png, const char* type, const Bytes& data) {
    const auto put32 = [&png](std::uint32_t v) {
        // Highest byte first, as PNG stores numbers: a length of 13 becomes 0, 0, 0, 13.
        for (int shift = 24; shift >= 0; shift -= 8) png.push_back(static_cast<std::uint8_t>(v >> shift));
    };
    put32(static_cast<std::uint32_t>(data.size()));
    // Kept as an offset and not as a pointer, since the inserts below may move the buffer.
    const std::size_t typeAt = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    // The checksum covers the type and the data but not the length.
    put32(static_cast<std::uint32_t>(crc32(0, png.data() + typeAt, static_cast<uInt>(png.size() - typeAt))));
}

// A 1x1 RGBA PNG of the given zlib stream as image data; interlaced or not, its pixel is the stream's first
// five bytes (a filter byte, then RGBA).
Bytes onePixelPng(const Bytes& zlibStream, bool interlaced) {
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // Width 1, height 1, 8 bits per sample, RGBA; then compression and filter method, and last the
    // interlace flag, where the bool becomes 0 or 1.
    appendChunk(png, "IHDR", {0, 0, 0, 1, 0, 0, 0, 1, 8, PNG_COLOR_TYPE_RGB_ALPHA, 0, 0, interlaced});
    // In chunks of 1 MiB, as libpng refuses a single chunk much longer than the picture's size asks for.
    constexpr std::size_t chunk = 1u << 20;
    // The last chunk takes what is left. An empty stream gives no IDAT chunk at all.
    for (std::size_t at = 0; at < zlibStream.size(); at += chunk)
        appendChunk(png, "IDAT", Bytes(zlibStream.begin() + static_cast<long>(at),
                                       zlibStream.begin() + static_cast<long>(std::min(zlibStream.size(), at + chunk))));
    appendChunk(png, "IEND", {});
    return png;
}

// A 1x1 PNG whose image data inflates to about a thousand times the file's size in zeros, the file kept
// under `maxFileBytes`. Cheap to make: deflate one segment of zeros, ended by a full flush so the next one
// is encoded the same, and repeat its bytes; the checksum of the whole is combined, not computed.
Bytes makePngBomb(std::size_t maxFileBytes, bool interlaced = false) {
    constexpr std::size_t segment = 4u << 20;
    const Bytes zeros(segment, 0);
    z_stream z{};
    deflateInit(&z, Z_BEST_COMPRESSION);
    // Each call goes on with the same deflate state, so the order of the three calls below
    // matters. `count` must not be more than the segment, which is all the input there is.
    const auto deflateZeros = [&](std::size_t count, int flush) {
        // The bound covers the data and the extra bytes leave room for the flush marker, so one
        // call to deflate() takes all the input.
        Bytes out(deflateBound(&z, count) + 64);
        z.next_in = const_cast<Bytef*>(zeros.data());
        z.avail_in = static_cast<uInt>(count);
        z.next_out = out.data();
        z.avail_out = static_cast<uInt>(out.size());
        deflate(&z, flush);
        out.resize(out.size() - z.avail_out);
        return out;
    };
    Bytes idat = deflateZeros(segment, Z_FULL_FLUSH);  // with the zlib header
    // The first piece begins with the zlib header, so it cannot be repeated. This one has no
    // header, and after a full flush it refers to nothing before it, so copies of it can follow
    // one another.
    const Bytes again = deflateZeros(segment, Z_FULL_FLUSH);
    Bytes end = deflateZeros(0, Z_FINISH);  // the last block and the checksum of what deflate saw
    deflateEnd(&z);
    // adler32 with a null buffer gives the starting value of the checksum.
    const uLong segmentSum = adler32(adler32(0, nullptr, 0), zeros.data(), static_cast<uInt>(segment));
    uLong sum = segmentSum;
    // The 1000 bytes leave room for the signature, the header and the framing of the chunks, so
    // that the finished file stays under the limit.
    while (idat.size() + again.size() + end.size() + 1000 < maxFileBytes) {
        idat.insert(idat.end(), again.begin(), again.end());
        // Gives the checksum of everything so far followed by one more segment, without going over
        // the zeros again.
        sum = adler32_combine(sum, segmentSum, static_cast<z_off_t>(segment));
    }
    // The stream ends in its checksum, highest byte first. Deflate wrote the one for the two
    // segments it saw; it is replaced by that of all the repeated ones, or the stream would fail
    // its own check.
    for (int i = 0; i < 4; ++i) end[end.size() - 4 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(sum >> (24 - 8 * i));
    idat.insert(idat.end(), end.begin(), end.end());
    return onePixelPng(idat, interlaced);
}

// The same JPEG with the frame header claiming another size.
Bytes withClaimedSize(Bytes jpeg, int width, int height) {
    // The bound keeps i + 8 inside the data. The two markers are the frame headers of a baseline
    // and of a progressive JPEG; if neither is found, the bytes come back unchanged.
    for (std::size_t i = 0; i + 8 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
            // After the marker come two bytes of length and one of precision, then height and
            // width, highest byte first. A height of 1025 is written as 4 and 1.
            jpeg[i + 5] = static_cast<std::uint8_t>(height >> 8);
            jpeg[i + 6] = static_cast<std::uint8_t>(height);
            jpeg[i + 7] = static_cast<std::uint8_t>(width >> 8);
            jpeg[i + 8] = static_cast<std::uint8_t>(width);
            break;
        }
    return jpeg;
}

std::string asText(const Bytes& b) { return std::string(b.begin(), b.end()); }

void waitFor(const engine::HttpRequest& r) {
    // 20 seconds is longer than the time limits these tests set, so running out means that a
    // request did not finish by its own rules. The steady clock is not moved by changes to the
    // system time.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!r.done() && std::chrono::steady_clock::now() < give_up) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_TRUE(r.done()) << r.url() << " never finished";
}

TEST(ImageDecodeTest, PicturesDecodeAndHostileOnesAreRefused) {
    std::string error;
    auto jpeg = engine::decodeImage(makeJpeg(64, 32), error);
    ASSERT_TRUE(jpeg) << error;
    EXPECT_EQ(jpeg->width, 64);
    EXPECT_EQ(jpeg->height, 32);
    EXPECT_EQ(jpeg->rgba.size(), 64u * 32 * 4);
    // A JPEG has no alpha, so the decoder fills it in as opaque.
    EXPECT_EQ(jpeg->rgba[3], 255);
    auto png = engine::decodeImage(makePng(5, 3), error);
    ASSERT_TRUE(png) << error;
    EXPECT_EQ(png->rgba.size(), 5u * 3 * 4);
    EXPECT_EQ(png->rgba[0], 0x80);
    // 100 scans is the most that is accepted; the case of 101 below is refused.
    EXPECT_TRUE(engine::decodeImage(makeJpeg(16, 16, 100), error)) << error;

    const Bytes full = makeJpeg(64, 64);
    const Bytes pngFull = makePng(64, 64);
    struct Case {
        const char* what;
        Bytes bytes;
        // A part of the expected message. Left empty for the truncated PNG, it is found in any
        // text, so there only the check for a non-empty error counts.
        const char* error;
    };
    // The sizes meet different limits: 65535 is more than libjpeg takes in one direction, 65500 is
    // not but gives far too many pixels, and 4096x1025 is one row of 4096 over the limit of
    // 4194304.
    for (const Case& c : {Case{"a truncated JPEG", Bytes(full.begin(), full.begin() + static_cast<long>(full.size() / 2)), "Premature end"},
                          Case{"a JPEG claiming 65535x65535", withClaimedSize(full, 65535, 65535), "Maximum supported image dimension"},
                          Case{"a JPEG claiming 65500x65500", withClaimedSize(full, 65500, 65500), "over the limit of 4194304 pixels"},
                          Case{"a JPEG claiming 4096x1025", withClaimedSize(full, 4096, 1025), "over the limit"},
                          Case{"a JPEG of 101 scans", makeJpeg(16, 16, 101), "more than 100 progressive scans"},
                          Case{"a truncated PNG", Bytes(pngFull.begin(), pngFull.begin() + 60), ""},
                          Case{"text", {'h', 'i'}, "neither a JPEG nor a PNG"},
                          Case{"nothing", {}, "neither a JPEG nor a PNG"}}) {
        error.clear();
        EXPECT_FALSE(engine::decodeImage(c.bytes, error)) << c.what;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST(ImageDecodeTest, DamagedPicturesNeverCrashAndNeverComeBackHalfMade) {
    // A fixed seed makes a failure repeatable.
    std::mt19937 random(7);
    const Bytes sources[] = {makeJpeg(24, 24), makeJpeg(16, 16, 40), makePng(24, 24)};
    for (int i = 0; i < 600; ++i) {
        Bytes b = sources[i % 3];
        switch (random() % 3) {
            // The new length runs from 0 to one less than the old, so at least one byte goes and
            // the data can end up empty.
            case 0: b.resize(random() % b.size()); break;  // cut short
            case 1:
                for (int flips = 0; flips < 4; ++flips) b[random() % b.size()] ^= static_cast<std::uint8_t>(1u << (random() % 8));
                break;
            default:
                // Overwrites from a random place at offset 2 or later up to the next multiple of
                // 13, which is 12 bytes at most, or none when it starts on a multiple. The first
                // two bytes stay as they are.
                for (std::size_t k = 2 + random() % (b.size() - 2); k < b.size() && k % 13; ++k) b[k] = static_cast<std::uint8_t>(random());
        }
        std::string error;
        auto picture = engine::decodeImage(b, error);
        // Some damage still leaves a picture that decodes. It then has to be within the pixel
        // limit and have all its bytes; otherwise there has to be an error text.
        if (picture) {
            EXPECT_LE(static_cast<long>(picture->width) * picture->height, engine::maxImagePixels);
            EXPECT_EQ(picture->rgba.size(), static_cast<std::size_t>(picture->width * picture->height * 4));
        } else {
            EXPECT_FALSE(error.empty());
        }
    }
}

// Every colour type and depth comes out as 8-bit RGBA, interlaced or not, whatever its image data's chunking.
TEST(ImageDecodeTest, EveryPngLayoutDecodesToTheSamePixels) {
    struct Layout {
        const char* what;
        int colorType;
        int channels;
        int bitDepth;
        bool interlaced;
        int width;
        int height;
        std::size_t idatChunkBytes = 8192;
    };
    for (const Layout& l : {Layout{"RGBA 1x1 interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 4, 8, true, 1, 1},
                            Layout{"RGBA 3x5 interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 4, 8, true, 3, 5},
                            Layout{"RGBA 9x10 interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 4, 8, true, 9, 10},
                            Layout{"RGBA 61x47 interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 4, 8, true, 61, 47},
                            Layout{"RGBA 30x20 in chunks of 8 bytes", PNG_COLOR_TYPE_RGB_ALPHA, 4, 8, false, 30, 20, 8},
                            Layout{"grey 5x3", PNG_COLOR_TYPE_GRAY, 1, 8, false, 5, 3},
                            Layout{"grey and alpha 4x4 interlaced", PNG_COLOR_TYPE_GRAY_ALPHA, 2, 8, true, 4, 4},
                            Layout{"16-bit RGB 7x2 interlaced", PNG_COLOR_TYPE_RGB, 3, 16, true, 7, 2}}) {
        // Works for depths of 8 and 16, where a sample takes whole bytes.
        const std::size_t bytesPerSample = static_cast<std::size_t>(l.bitDepth / 8);
        const std::size_t pixels = static_cast<std::size_t>(l.width * l.height);
        // Noise, so the larger ones hold far more image data than the end of a stream may.
        std::mt19937 random(5);
        Bytes samples;
        Bytes expected;
        for (std::size_t i = 0; i < pixels; ++i) {
            std::uint8_t v[4] = {};
            for (int c = 0; c < l.channels; ++c) {
                v[c] = static_cast<std::uint8_t>(random());
                // Writing the byte twice makes the sample for 16 bits, so 0xAB is stored as 0xABAB
                // and comes out as 0xAB again.
                samples.insert(samples.end(), bytesPerSample, v[c]);  // a 16-bit sample of b * 257 scales to b
            }
            // One or two channels are grey, two or four have alpha. Grey is repeated for red,
            // green and blue, alpha is the last channel, and without one the pixel is opaque.
            const bool grey = l.channels < 3;
            const bool alpha = l.channels % 2 == 0;
            expected.insert(expected.end(), {v[0], grey ? v[0] : v[1], grey ? v[0] : v[2],
                                             alpha ? v[l.channels - 1] : std::uint8_t{255}});
        }
        std::string error;
        auto picture = engine::decodePng(writePng(l.width, l.height, l.colorType, l.bitDepth, l.interlaced, samples, l.idatChunkBytes), error);
        ASSERT_TRUE(picture) << l.what << ": " << error;
        EXPECT_EQ(picture->width, l.width) << l.what;
        EXPECT_EQ(picture->height, l.height) << l.what;
        EXPECT_EQ(picture->rgba, expected) << l.what;
    }
}

// Image data that goes on past the last row is refused, however far it goes.
TEST(ImageDecodeTest, PngImageDataBeyondThePicturesSizeIsRefused) {
    std::string error;
    for (bool interlaced : {false, true}) {
        error.clear();
        EXPECT_FALSE(engine::decodePng(makePngBomb(8u << 20, interlaced), error)) << interlaced;
        EXPECT_NE(error.find("more compressed image data than the picture's size needs"), std::string::npos) << error;
    }

    // The same picture with image data of just its size decodes, so it is the length that is refused.
    const Bytes pixel = {0, 1, 2, 3, 4};
    // compressBound() gives the most the five bytes can take. compress() then puts the real length
    // into `size`, and the buffer is cut to that. The leading 0 of the pixel is the filter byte
    // for no filtering.
    uLongf size = compressBound(5);
    Bytes idat(size);
    compress(idat.data(), &size, pixel.data(), 5);
    idat.resize(size);
    auto picture = engine::decodePng(onePixelPng(idat, false), error);
    ASSERT_TRUE(picture) << error;
    EXPECT_EQ(picture->rgba, Bytes({1, 2, 3, 4}));
}

// Compressed text could hide gigabytes too; it is never shown, so it is never inflated: more text chunks
// than libpng would keep, and undecodable ones, leave the picture whole.
TEST(ImageDecodeTest, PngTextChunksAreSkippedUnread) {
    const Bytes plain = makePng(2, 2);
    // The signature is 8 bytes; IHDR is 4 of length, 4 of type, 13 of data and 4 of checksum, 25
    // in all. The text chunks go in after it because IHDR must come first.
    constexpr std::size_t afterHeader = 8 + 25;  // the signature and IHDR
    Bytes png(plain.begin(), plain.begin() + afterHeader);
    // Keyword, then (iTXt) compressed flag, method, empty language and translation, then "compressed" text.
    const Bytes zText = {'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 0, 'n', 'o', 't', ' ', 'z', 'l', 'i', 'b'};
    const Bytes iText = {'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 1, 0, 0, 0, 'n', 'o', 't', ' ', 'z', 'l', 'i', 'b'};
    // Even turns add an iTXt chunk and odd ones a zTXt chunk. Their text is no zlib stream, so
    // trying to inflate it would fail.
    for (int i = 0; i < 1001; ++i) appendChunk(png, i % 2 ? "zTXt" : "iTXt", i % 2 ? zText : iText);
    png.insert(png.end(), plain.begin() + afterHeader, plain.end());
    std::string error;
    auto picture = engine::decodePng(png, error);
    ASSERT_TRUE(picture) << error;
    EXPECT_EQ(picture->rgba, Bytes(16, 0x80));
}

class HttpTest : public ::testing::Test {
protected:
    static constexpr std::size_t cap = 1000;
    // Tight limits, so that failing requests end soon: less than 100 bytes per second over one
    // second is too slow, and 1.5 seconds is the longest a request may take.
    static engine::HttpLimits limits() {
        engine::HttpLimits l;
        l.maxBytes = cap;
        l.totalTimeoutMs = 1500;
        l.lowSpeedSeconds = 1;
        l.lowSpeedBytesPerSecond = 100;
        return l;
    }

    LocalHttpServer server{{
        {"/text", [](int fd) { LocalHttpServer::reply(fd, 200, "hello"); }},
        {"/hop", [](int fd) { LocalHttpServer::reply(fd, 302, "", "Location: /text\r\n"); }},
        {"/gone", [](int fd) { LocalHttpServer::reply(fd, 404, "nope"); }},
        {"/drip",
         [](int fd) {
             LocalHttpServer::send(fd, "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n");
             // One byte every 100 ms is about 10 bytes per second, under the lower limit on speed.
             // The loop ends early once a send fails because the client has gone.
             for (int i = 0; i < 40 && LocalHttpServer::send(fd, "x"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
         }},
        {"/trickle",
         [](int fd) {
             // 30 bytes every 100 ms is about 300 per second, fast enough for the speed limit. The
             // 900 bytes would need 3 seconds, so the total time of 1.5 seconds runs out first.
             LocalHttpServer::send(fd, "HTTP/1.1 200 OK\r\nContent-Length: 900\r\n\r\n");
             for (int i = 0; i < 30 && LocalHttpServer::send(fd, std::string(30, 't')); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
         }},
        {"/big", [](int fd) { LocalHttpServer::reply(fd, 200, std::string(cap + 1, 'b')); }},
        {"/big-unsized", [](int fd) { LocalHttpServer::reply(fd, 200, std::string(cap * 5, 'b'), "", false); }},
        {"/short", [](int fd) { LocalHttpServer::send(fd, "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nonly this"); }},
        {"/loop", [](int fd) { LocalHttpServer::reply(fd, 302, "", "Location: /loop\r\n"); }},
        {"/to-file", [](int fd) { LocalHttpServer::reply(fd, 302, "", "Location: file:///etc/passwd\r\n"); }},
        {"/picture.png", [](int fd) { LocalHttpServer::reply(fd, 200, asText(makePng(4, 3))); }},
        {"/cut.jpg",
         [](int fd) {
             // The reply itself is complete and only the picture inside it is cut, so the transfer
             // succeeds and the error has to come from decoding.
             const Bytes j = makeJpeg(32, 32);
             LocalHttpServer::reply(fd, 200, asText(Bytes(j.begin(), j.begin() + static_cast<long>(j.size() * 2 / 3))));
         }},
        {"/huge.jpg", [](int fd) { LocalHttpServer::reply(fd, 200, asText(withClaimedSize(makeJpeg(16, 16), 65535, 65535))); }},
        {"/large.jpg", [](int fd) { LocalHttpServer::reply(fd, 200, asText(withClaimedSize(makeJpeg(16, 16), 4096, 4096))); }},
    }};
};

TEST_F(HttpTest, EveryBadReplyEndsInAClearErrorAndNoBody) {
    using Kind = engine::HttpRequest::Kind;
    struct Case {
        const char* path;
        Kind kind;
        const char* error;  // empty: succeeds
    };
    const Case cases[] = {
        {"/text", Kind::Text, ""},
        {"/hop", Kind::Text, ""},
        {"/picture.png", Kind::Image, ""},
        {"/gone", Kind::Text, "HTTP status 404"},
        {"/drip", Kind::Text, "too slow"},
        {"/trickle", Kind::Text, "timed out"},
        {"/big", Kind::Bytes, "over the limit of 1000 bytes"},
        {"/big-unsized", Kind::Bytes, "over the limit of 1000 bytes"},
        {"/short", Kind::Text, "transfer closed"},
        {"/loop", Kind::Text, "Maximum (3) redirects"},
        {"/to-file", Kind::Text, "file"},
        {"/cut.jpg", Kind::Image, "Premature end"},
        {"/huge.jpg", Kind::Image, "Maximum supported image dimension"},
        {"/large.jpg", Kind::Image, "over the limit of 4194304 pixels"},
        {"/nowhere", Kind::Bytes, "HTTP status 404"},
    };
    // All at once: the transfers run side by side on the worker.
    std::vector<std::shared_ptr<engine::HttpRequest>> requests;
    // Requests are added in the order of the cases, which the index in the next loop and the
    // checks at the end rely on.
    for (const Case& c : cases) requests.push_back(engine::HttpClient::instance().get(server.url(c.path), c.kind, limits()));
    for (std::size_t i = 0; i < requests.size(); ++i) {
        const Case& c = cases[i];
        const auto& r = *requests[i];
        waitFor(r);
        if (*c.error == '\0') {
            EXPECT_TRUE(r.ok()) << c.path << ": " << r.error();
            EXPECT_EQ(r.status(), 200) << c.path;
            continue;
        }
        EXPECT_FALSE(r.ok()) << c.path;
        EXPECT_NE(r.error().find(c.error), std::string::npos) << c.path << ": " << r.error();
        EXPECT_NE(r.error().find(c.path), std::string::npos) << "the error names the address: " << r.error();
        // A failed request offers nothing in any of its forms, whatever kind was asked for.
        EXPECT_TRUE(r.text().empty() && r.bytes().empty() && !r.texture()) << c.path << " kept a partial body";
    }
    EXPECT_EQ(requests[0]->text(), "hello");
    // The redirect was followed, so this is the body of the second address.
    EXPECT_EQ(requests[1]->text(), "hello");
    ASSERT_TRUE(requests[2]->texture());
    EXPECT_EQ(requests[2]->texture()->width, 4);
}

// Jobs run in the order posted, each once, away from the thread that posts them, which a running job never
// holds up.
TEST(JobThreadTest, JobsRunInOrderAwayFromThePoster) {
    std::promise<void> release;
    // Made a shared future so that the job can wait on it by reference while the promise stays
    // with the test.
    std::shared_future<void> released = release.get_future().share();
    std::promise<std::thread::id> firstRanOn;
    std::vector<int> ran;  // the job thread's until the join in the destructor
    {
        engine::JobThread jobs;
        // Holds up the job thread until the test lets go, so that the next jobs are posted while
        // one is still running.
        jobs.post([&](bool) {
            firstRanOn.set_value(std::this_thread::get_id());
            released.wait();
            ran.push_back(0);
        });
        // These calls must return while the first job waits. If posting waited for it the test
        // would hang, since the release comes only afterwards.
        for (int i = 1; i <= 3; ++i) jobs.post([&ran, i](bool) { ran.push_back(i); });
        // get() waits until the first job has started, so the release below cannot come before it
        // runs.
        EXPECT_NE(firstRanOn.get_future().get(), std::this_thread::get_id());
        release.set_value();
    }
    // The block has ended and the job thread is joined, so `ran` can be read without a lock. It
    // also shows that jobs still queued at destruction are run, not dropped.
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3}));
}

// A picture that inflates to gigabytes is decoded away from the transfers and refused at once, so a slow
// download beside it keeps being read and arrives.
TEST(HttpImageTest, APictureBombHoldsUpNoOtherDownload) {
    engine::HttpLimits limits;
    // The slow reply sends 20 bytes every 100 ms, about 200 per second, and takes some 2.5
    // seconds. That passes these limits only if its transfer is not left unread for long.
    limits.lowSpeedSeconds = 1;
    limits.lowSpeedBytesPerSecond = 100;
    limits.totalTimeoutMs = 10000;
    // Made just under the size limit for downloads, so the file arrives whole and is refused by
    // the decoder and not by the transfer.
    const Bytes bomb = makePngBomb(limits.maxBytes);
    const std::string slowBody(500, 's');
    // The handlers refer to the bomb and the slow body. Declared after them, the server is
    // destroyed before them.
    LocalHttpServer server({
        {"/bomb.png", [&bomb](int fd) { LocalHttpServer::reply(fd, 200, asText(bomb)); }},
        {"/slow",
         [&slowBody](int fd) {
             LocalHttpServer::send(fd, "HTTP/1.1 200 OK\r\nContent-Length: 500\r\n\r\n");
             for (std::size_t at = 0; at < slowBody.size() && LocalHttpServer::send(fd, slowBody.substr(at, 20)); at += 20)
                 std::this_thread::sleep_for(std::chrono::milliseconds(100));
         }},
    });
    // Asked for first, so that it is already under way when the bomb arrives.
    auto slow = engine::http::getText(server.url("/slow"), limits);
    const auto start = std::chrono::steady_clock::now();
    auto picture = engine::http::getImage(server.url("/bomb.png"), limits);
    waitFor(*picture);
    const std::chrono::duration<double> bombTook = std::chrono::steady_clock::now() - start;
    waitFor(*slow);
    EXPECT_TRUE(slow->ok()) << slow->error();
    EXPECT_EQ(slow->text(), slowBody);
    EXPECT_FALSE(picture->ok());
    EXPECT_NE(picture->error().find("more compressed image data than the picture's size needs"), std::string::npos) << picture->error();
    EXPECT_FALSE(picture->texture());
    // The time is only printed, not checked, as it depends on the machine.
    std::printf("a picture bomb of %zu bytes was refused %.2f s after it was asked for\n", bomb.size(), bombTook.count());
}

TEST_F(HttpTest, OnlyWebAddressesAreFetched) {
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://127.0.0.1/", "not a url"}) {
        auto r = engine::http::getText(url, limits());
        // A refused address still gives a request object that reaches done(), so callers can treat
        // it like any other failure.
        waitFor(*r);
        EXPECT_FALSE(r->ok()) << url;
        EXPECT_TRUE(r->text().empty()) << url;
    }
}

// Replies of every shape at once: whatever arrives, a success is whole and within the cap, a failure
// carries nothing.
TEST(HttpFuzzTest, RandomRepliesAreWholeOrNothing) {
    std::map<std::string, LocalHttpServer::Handler> routes;
    std::map<std::string, std::string> served;
    std::mt19937 random(11);
    const char* statuses[] = {"200 OK", "206 Partial", "500 Oops", "301 Moved", "204 Empty", "999 What"};
    for (int i = 0; i < 40; ++i) {
        const std::string path = "/r" + std::to_string(i);
        // Lengths run from 0 to 1599 against a cap of 1000, so some bodies are too long.
        std::string body(random() % 1600, 'a');
        for (char& ch : body) ch = static_cast<char>(random());
        // The claimed length is 50 less than the body, the same, or 50 more. For short bodies it
        // could fall below 0, which the max() below prevents.
        const long claimed = static_cast<long>(body.size()) + static_cast<long>(random() % 3) * 50 - 50;
        std::string head = std::string("HTTP/1.1 ") + statuses[random() % 6] + "\r\nConnection: close\r\n";
        if (random() % 2) head += "Content-Length: " + std::to_string(std::max(claimed, 0L)) + "\r\n";
        if (random() % 4 == 0) head += "Content-Length: 7\r\n";  // two lengths
        served[path] = body;
        // The reply is moved into the handler, which outlives this turn of the loop.
        routes[path] = [reply = head + "\r\n" + body](int fd) { LocalHttpServer::send(fd, reply); };
    }
    LocalHttpServer server(routes);
    engine::HttpLimits limits;
    limits.maxBytes = 1000;
    limits.totalTimeoutMs = 3000;
    std::vector<std::pair<std::string, std::shared_ptr<engine::HttpRequest>>> requests;
    for (const auto& [path, body] : served) requests.emplace_back(path, engine::http::getBytes(server.url(path), limits));
    for (const auto& [path, r] : requests) {
        waitFor(*r);
        if (r->ok()) {
            EXPECT_GE(r->status(), 200) << path;
            EXPECT_LE(r->status(), 299) << path;
            EXPECT_LE(r->bytes().size(), 1000u) << path;
            const std::string& body = served[path];
            // Compared with the start of the body only, because a reply that claims fewer bytes
            // than it sends rightly ends at the length it claimed.
            EXPECT_EQ(asText(r->bytes()), body.substr(0, r->bytes().size())) << path;
        } else {
            EXPECT_FALSE(r->error().empty()) << path;
            EXPECT_TRUE(r->bytes().empty()) << path;
        }
    }
}

TEST(LinkTest, OnlyPlainWebAndStoreLinksOpen) {
    // The checks on the recorded links need a start with nothing left over from earlier tests.
    engine::resets::runAll();
    engine::LogCapture log;
    for (const char* bad : {"javascript:alert(1)", "file:///etc/passwd", "smb://host/share", "-h", "--help",
                            "http://example.com/a\nb", "https://exa mple.com", "http://", "http:///path", "ftp://x",
                            "", "market:", "https://example.com/\x7f", "mailto:a@b.c", "://x"}) {
        std::string error;
        // checkLink() gives the reason and open() has to come to the same answer, so each link
        // goes through both.
        EXPECT_FALSE(engine::checkLink(bad, error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
        EXPECT_FALSE(engine::links::open(bad)) << bad;
    }
    // A no-break space, a right-to-left override, look-alike letters and broken UTF-8: each would let a link
    // show one address and open another.
    for (const char* spoof : {"https://example.com/a\u00a0b", "https://example.com/\u202etxt.exe", "https://\u0435xample.com",
                              "https://ex\xe4mple.com", "https://example.com/\xc0\xaf", "market://details?id=\xff",
                              "https://example.com/\x80"}) {
        std::string error;
        EXPECT_FALSE(engine::checkLink(spoof, error)) << spoof;
        // The exact text matters: it shows that the bytes were refused for not being ASCII, and
        // not for some other fault in the link.
        EXPECT_EQ(error, "a link may hold only ASCII characters") << spoof;
        EXPECT_FALSE(engine::links::open(spoof)) << spoof;
    }
    EXPECT_TRUE(engine::links::recording()->opened.empty());
    EXPECT_FALSE(log.contains("\n")) << "a refused link is not echoed into the log";
    // The scheme is accepted in capitals too. A host in its xn-- form and percent-escaped bytes
    // pass because they are written in plain ASCII.
    for (const char* good : {"https://example.com/game?id=1", "HTTP://Example.com", "market://details?id=com.x.y",
                             "itms-apps://itunes.apple.com/app/id1", "amzn://apps/android?p=com.x",
                             "https://xn--exmple-cua.com/a%C2%A0b"})
        EXPECT_TRUE(engine::links::open(good)) << good;
    // One entry for each link of the last loop and none for those refused before.
    EXPECT_EQ(engine::links::recording()->opened.size(), 6u);
}

TEST(ReachabilityTest, TheAnswerCanBeFixedAndReset) {
    engine::setReachabilityOverride(engine::NetworkReachability::NotReachable);
    EXPECT_EQ(engine::networkReachability(), engine::NetworkReachability::NotReachable);
    engine::setReachabilityOverride(engine::NetworkReachability::ReachableViaCarrier);
    EXPECT_EQ(engine::networkReachability(), engine::NetworkReachability::ReachableViaCarrier);
    // Drops the override. Were it kept, the carrier answer set above would remain and fail the
    // last check, which allows only the two other values.
    engine::resets::runAll();
    const auto real = engine::networkReachability();  // whatever this machine has; it must not crash
    EXPECT_TRUE(real == engine::NetworkReachability::NotReachable || real == engine::NetworkReachability::ReachableViaLocalArea);
}

}  // namespace
