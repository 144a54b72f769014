#pragma once
// The pictures that images name (Image.sprite) as OpenGL textures: sprites/NAME.png under the content
// folder, decoded by the engine's PNG decoder when first drawn and kept for the run. A sprite that cannot
// be read is logged once, with its file and the reason, and its image draws as its plain colour.
#include <filesystem>
#include <map>
#include <string>

namespace app {

class SpriteTextures {
public:
    SpriteTextures() = default;
    ~SpriteTextures();  // needs the OpenGL context the textures were made in
    SpriteTextures(const SpriteTextures&) = delete;
    SpriteTextures& operator=(const SpriteTextures&) = delete;

    // The texture of the named sprite of the content folder; 0 when there is none to draw.
    unsigned texture(const std::filesystem::path& contentDir, const std::string& name);

private:
    std::map<std::string, unsigned, std::less<>> textures_;  // 0 for a sprite that could not be read
};

}  // namespace app
