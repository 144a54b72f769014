#pragma once
// A picture a house ad shows: a sprite of the content (the scene's fallback) or a downloaded texture.
#include <memory>
#include <string>

#include "engine/data/Codec.h"
#include "engine/data/Texture.h"

namespace engine {
class Image;
}

namespace game {

struct PromoPicture {
    std::string sprite;
    std::shared_ptr<const engine::Texture> texture;

    bool empty() const { return sprite.empty() && !texture; }
    // Shows this picture on the widget; a downloaded texture is drawn over the sprite.
    void showOn(engine::Image& image) const;
};

}  // namespace game

// Content names a fallback picture by its sprite, so it reads as a plain string.
template <>
struct engine::Codec<game::PromoPicture> {
    static void read(game::PromoPicture& out, const Json& j, ReadContext& ctx) {
        out = {};
        Codec<std::string>::read(out.sprite, j, ctx);
    }
};
