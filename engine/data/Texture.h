#pragma once
// An image in memory, 8-bit RGBA, top row first. Made by decoding downloads or files; the frontend
// uploads it to the GPU and notices changes by the version.
#include <cstdint>
#include <vector>

namespace engine {

struct Texture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes
    std::uint64_t version = 0;

    bool empty() const { return width <= 0 || height <= 0; }
};

}  // namespace engine
