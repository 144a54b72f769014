#include "engine/net/ImageDecode.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

// jpeglib.h needs stdio's FILE declared first.
#include <jpeglib.h>
#include <png.h>

namespace engine {

namespace {

bool tooLarge(long width, long height, std::string& error) {
    if (width > 0 && height > 0 && width <= maxImagePixels / height) return false;
    error = "image of " + std::to_string(width) + "x" + std::to_string(height) + " is over the limit of " +
            std::to_string(maxImagePixels) + " pixels";
    return true;
}

// libjpeg reports errors by calling error_exit, which must not return; ours jumps back to the decoder.
struct JpegErrors {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void jumpOut(j_common_ptr cinfo) {
    auto* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
    std::longjmp(errors->jump, 1);
}

[[noreturn]] void onJpegError(j_common_ptr cinfo) {
    (*cinfo->err->format_message)(cinfo, reinterpret_cast<JpegErrors*>(cinfo->err)->message);
    jumpOut(cinfo);
}

// Warnings (level -1) are damage the library would paper over with grey: treated as errors.
void onJpegMessage(j_common_ptr cinfo, int level) {
    if (level < 0) onJpegError(cinfo);
}

void onJpegProgress(j_common_ptr cinfo) {
    auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (d->input_scan_number <= maxJpegScans) return;
    std::snprintf(reinterpret_cast<JpegErrors*>(cinfo->err)->message, JMSG_LENGTH_MAX,
                  "more than %d progressive scans", maxJpegScans);
    jumpOut(cinfo);
}

// Kept free of objects with destructors: the error path jumps back into it.
bool readJpeg(std::span<const std::uint8_t> bytes, Texture& out, std::string& error) {
    jpeg_decompress_struct cinfo;
    JpegErrors errors;
    jpeg_progress_mgr progress;
    cinfo.err = jpeg_std_error(&errors.pub);
    errors.pub.error_exit = onJpegError;
    errors.pub.emit_message = onJpegMessage;
    errors.message[0] = '\0';
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&cinfo);
        error = errors.message[0] ? errors.message : "undecodable JPEG";
        return false;
    }
    jpeg_create_decompress(&cinfo);
    progress.progress_monitor = onJpegProgress;
    cinfo.progress = &progress;
    jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&cinfo, TRUE);
    if (tooLarge(cinfo.image_width, cinfo.image_height, error)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    cinfo.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&cinfo);
    out.width = static_cast<int>(cinfo.output_width);
    out.height = static_cast<int>(cinfo.output_height);
    out.rgba.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4);
    const std::size_t stride = static_cast<std::size_t>(out.width) * 4;
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = out.rgba.data() + stride * cinfo.output_scanline;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

// The PNG decoder reads from memory through this. libpng has no hook between inflating the last row and
// reading on to the end of the compressed stream, where it would inflate whatever follows, however much:
// a user transform runs on each row once its pixels are inflated, so it marks that point, and from there
// the reads are held to what the end of a stream takes. Extra image data is damage like any other, so a
// stream that goes on is refused rather than cut short.
struct PngSource {
    std::span<const std::uint8_t> bytes;
    std::size_t offset = 0;
    long rowsLeftToInflate = 0;  // rows that hold pixels, over every interlace pass
    bool ending = false;         // every row inflated; libpng is finishing the compressed stream
    std::size_t readWhileEnding = 0;
    std::string error;
};

// libpng takes compressed data in pieces of this size, so a piece already taken when the last row is out
// inflates to at most about 1032 times as much.
constexpr std::size_t pngReadPiece = 256;
// Enough for the end of a stream (last codes, checksum, chunk CRCs and headers) even when it is spread over
// tiny chunks: at most about 1.3 MB is inflated past what the picture needs.
constexpr std::size_t pngEndAllowance = 1024;

// Text is never shown, and libpng would inflate every compressed text chunk (up to 8 MB each, a thousand
// of them): skipped unread, CRCs still checked.
constexpr png_byte pngTextChunks[] = {'t', 'E', 'X', 't', '\0', 'z', 'T', 'X', 't', '\0', 'i', 'T', 'X', 't', '\0'};

PngSource& pngSource(png_structp png) { return *static_cast<PngSource*>(png_get_io_ptr(png)); }

[[noreturn]] void onPngError(png_structp png, png_const_charp message) {
    static_cast<PngSource*>(png_get_error_ptr(png))->error = message;
    png_longjmp(png, 1);
}

// Warnings are damage libpng would decode past: treated as errors.
void onPngWarning(png_structp png, png_const_charp message) {
    static_cast<PngSource*>(png_get_error_ptr(png))->error = std::string("damaged PNG: ") + message;
    png_longjmp(png, 1);
}

void readPngBytes(png_structp png, png_bytep out, std::size_t length) {
    PngSource& source = pngSource(png);
    if (source.ending && (source.readWhileEnding += length) > pngEndAllowance)
        png_error(png, "damaged PNG: more compressed image data than the picture's size needs");
    if (length > source.bytes.size() - source.offset) png_error(png, "truncated PNG");
    std::memcpy(out, source.bytes.data() + source.offset, length);
    source.offset += length;
}

void onPngRowInflated(png_structp png, png_row_infop, png_bytep) {
    PngSource& source = pngSource(png);
    if (--source.rowsLeftToInflate == 0) source.ending = true;
}

long pngRowsToInflate(png_uint_32 width, png_uint_32 height, bool interlaced) {
    if (!interlaced) return static_cast<long>(height);
    long rows = 0;
    for (int pass = 0; pass < 7; ++pass)
        if (PNG_PASS_COLS(width, pass) > 0) rows += static_cast<long>(PNG_PASS_ROWS(height, pass));
    return rows;
}

// Kept free of objects with destructors: the error path jumps back into it.
bool readPng(png_structp png, png_infop info, PngSource& source, Texture& out, std::string& error) {
    if (setjmp(png_jmpbuf(png))) {
        error = source.error;
        return false;
    }
    png_set_read_fn(png, &source, readPngBytes);
    png_set_compression_buffer_size(png, pngReadPiece);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, pngTextChunks, sizeof pngTextChunks / 5);  // 5 bytes a name
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    if (tooLarge(width, height, error)) return false;
    png_set_expand(png);  // palette, low bit depths and tRNS to 8-bit channels with alpha
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    png_set_alpha_mode(png, PNG_ALPHA_PNG, PNG_DEFAULT_sRGB);
    const int passes = png_set_interlace_handling(png);
    png_set_read_user_transform_fn(png, onPngRowInflated);
    png_read_update_info(png, info);
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    if (png_get_rowbytes(png, info) != stride) png_error(png, "PNG rows did not convert to RGBA");
    source.rowsLeftToInflate = pngRowsToInflate(width, height, png_get_interlace_type(png, info) != PNG_INTERLACE_NONE);
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.rgba.resize(stride * height);
    for (int pass = 0; pass < passes; ++pass)
        for (png_uint_32 y = 0; y < height; ++y) png_read_row(png, out.rgba.data() + stride * y, nullptr);
    source.ending = false;  // the chunks after the image data are read in full, checksums and all
    png_read_end(png, nullptr);
    return true;
}

}  // namespace

std::optional<Texture> decodeJpeg(std::span<const std::uint8_t> bytes, std::string& error) {
    Texture texture;
    if (bytes.empty()) {
        error = "empty JPEG";
        return std::nullopt;
    }
    if (!readJpeg(bytes, texture, error)) return std::nullopt;
    return texture;
}

std::optional<Texture> decodePng(std::span<const std::uint8_t> bytes, std::string& error) {
    PngSource source;
    source.bytes = bytes;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &source, onPngError, onPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        error = "out of memory for a PNG decoder";
        return std::nullopt;
    }
    Texture texture;
    const bool read = readPng(png, info, source, texture, error);
    png_destroy_read_struct(&png, &info, nullptr);
    if (!read) return std::nullopt;
    return texture;
}

std::optional<Texture> decodeImage(std::span<const std::uint8_t> bytes, std::string& error) {
    static constexpr std::uint8_t pngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() >= sizeof pngSignature && std::memcmp(bytes.data(), pngSignature, sizeof pngSignature) == 0)
        return decodePng(bytes, error);
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) return decodeJpeg(bytes, error);
    error = "neither a JPEG nor a PNG";
    return std::nullopt;
}

}  // namespace engine
