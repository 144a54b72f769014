/*
 * Reads the framebuffer back as RGBA bytes and writes them to a PNG file through libpng's
 * simplified API.
 */
#include "app/sdl/Screenshot.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <png.h>

#include <cstring>
#include <vector>

#include "engine/core/Log.h"

namespace app {

bool saveScreenshot(const std::string& path, int width, int height) {
    if (width <= 0 || height <= 0) return false;
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    png_image image;
    // libpng expects this struct zeroed apart from the fields set below.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    // OpenGL's rows run bottom up; a negative stride writes them top down.
    const int stride = -width * 4;
    // With a negative stride libpng still takes the start of the buffer and begins at its last
    // row; a width of 2 gives -8.
    if (!png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), stride, nullptr)) {
        engine::log::error("cannot write the screenshot " + path + ": " + image.message);
        return false;
    }
    return true;
}

}  // namespace app
