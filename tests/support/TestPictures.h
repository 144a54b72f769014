/*
 * Encodes a buffer filled with one byte value as a PNG in memory, through libpng's simplified
 * write API.
 */
#pragma once
// Small pictures for tests that serve images: a PNG of one flat colour.
#include <cstdint>
#include <vector>

#include <png.h>

namespace testing_support {

inline std::vector<std::uint8_t> flatPng(int width, int height, std::uint8_t shade = 0x80) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    // The shade fills alpha too, so the default gives a half-transparent grey.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * height * 4), shade);
    png_alloc_size_t size = 0;
    // Without a buffer libpng only stores the byte count needed in size, so out can be allocated
    // before the second call.
    png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
    std::vector<std::uint8_t> out(size);
    png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr);
    out.resize(size);
    return out;
}

}  // namespace testing_support
