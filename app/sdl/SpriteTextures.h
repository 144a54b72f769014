#pragma once
// The pictures that images name (Image.sprite) as OpenGL textures: sprites/NAME.png under the content
// folder, decoded by the engine's PNG decoder when first drawn and kept for the run. A sprite that cannot
// be read is logged once, with its file and the reason, and its image draws as its plain colour. The
// pictures the game makes at run time (Image.texture: a downloaded house ad) are kept while the game
// holds them, and uploaded again when their version changes.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace engine {
struct Texture;
}

namespace app {

class SpriteTextures {
public:
    SpriteTextures() = default;
    ~SpriteTextures();  // needs the OpenGL context the textures were made in
    SpriteTextures(const SpriteTextures&) = delete;
    SpriteTextures& operator=(const SpriteTextures&) = delete;

    // The texture of the named sprite of the content folder; 0 when there is none to draw.
    unsigned texture(const std::filesystem::path& contentDir, const std::string& name);
    // The texture of a picture made at run time; 0 for an empty one.
    unsigned texture(const std::shared_ptr<const engine::Texture>& picture);
    // Lets go of the run-time pictures the game no longer holds (their addresses may be reused).
    void forgetReleasedPictures();

private:
    struct Picture {
        std::weak_ptr<const engine::Texture> source;
        std::uint64_t version = 0;
        unsigned texture = 0;
    };

    std::map<std::string, unsigned, std::less<>> textures_;  // 0 for a sprite that could not be read
    std::map<const engine::Texture*, Picture> pictures_;
};

}  // namespace app
