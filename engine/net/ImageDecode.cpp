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
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        error = image.message;
        return std::nullopt;
    }
    if (tooLarge(image.width, image.height, error)) {
        png_image_free(&image);
        return std::nullopt;
    }
    image.format = PNG_FORMAT_RGBA;
    Texture texture;
    texture.width = static_cast<int>(image.width);
    texture.height = static_cast<int>(image.height);
    texture.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, texture.rgba.data(), 0, nullptr)) {
        error = image.message;
        png_image_free(&image);
        return std::nullopt;
    }
    if (image.warning_or_error) {  // a warning still leaves damaged pixels
        error = std::string("damaged PNG: ") + image.message;
        return std::nullopt;
    }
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
