#pragma once
// A texture the frontend draws into (a copy of the screen). The engine keeps its size, format and how many
// copies it has received, so headless runs and tests see what a frame would have put in it; the frontend
// keeps the pixels.
#include <cstdint>

namespace engine {

enum class TextureFormat { RGB24, RGBA32 };

struct RenderTexture {
    int width = 0, height = 0;
    TextureFormat format = TextureFormat::RGB24;
    bool mipmaps = false;
    // Copies of the screen made into it so far, and the area of the last one in pixels.
    std::uint64_t copies = 0;
    int copiedWidth = 0, copiedHeight = 0;

    void resize(int w, int h) {
        width = w;
        height = h;
    }
};

}  // namespace engine
