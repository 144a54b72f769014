/*
 * Keeps two caches of OpenGL textures: one for sprite files, keyed by name and held until
 * destruction, and one for pictures made at run time, keyed by address. Both upload through the
 * same helper, on first request. The run-time entries hold only weak references, so
 * forgetReleasedPictures() has to be called for their textures to be freed before the end.
 */
#include "app/sdl/SpriteTextures.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/Log.h"
#include "engine/data/Texture.h"
#include "engine/net/ImageDecode.h"

namespace app {

namespace {

// A sprite's name is a path below sprites/ made of plain names, so content cannot reach outside it.
bool plainName(const std::string& name) {
    // Dots are not accepted, so "../x" fails and a name carries no extension, while "icons/coin"
    // passes.
    if (name.empty() || name.front() == '/' || name.back() == '/' || name.find("//") != std::string::npos) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '/';
    });
}

std::optional<engine::Texture> readSprite(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "no such file";
        return std::nullopt;
    }
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return engine::decodePng(std::span(bytes), error);
}

unsigned upload(const engine::Texture& picture) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Rows are tightly packed; the alignment then goes back to OpenGL's default of 4 for other
    // uploads.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture.width, picture.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, picture.rgba.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Icons are drawn smaller than they are made on most screens: mipmaps keep their edges clean.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Without clamping, linear filtering would blend the opposite edge into a sprite's border.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

}  // namespace

SpriteTextures::~SpriteTextures() {
    for (auto& [name, texture] : textures_)
        if (texture) glDeleteTextures(1, &texture);
    for (auto& [key, picture] : pictures_) glDeleteTextures(1, &picture.texture);
}

unsigned SpriteTextures::texture(const std::filesystem::path& contentDir, const std::string& name) {
    // A stored 0 is a hit too, so an unreadable sprite is neither read nor logged again. The name
    // alone is the key: the content folder matters only on the first request.
    if (auto it = textures_.find(name); it != textures_.end()) return it->second;
    const std::filesystem::path file = contentDir / "sprites" / (name + ".png");
    std::string error;
    std::optional<engine::Texture> picture;
    if (!plainName(name))
        error = "not a name of the sprites folder";
    else
        picture = readSprite(file, error);
    if (!picture) engine::log::warning("sprite '" + name + "': " + file.string() + ": " + error + "; drawn as its plain colour");
    return textures_[name] = picture ? upload(*picture) : 0;
}

unsigned SpriteTextures::texture(const std::shared_ptr<const engine::Texture>& picture) {
    // OpenGL reads width * height * 4 bytes from the buffer, 16 for a 2 x 2 picture, so a shorter
    // one is refused.
    if (!picture || picture->empty() || picture->rgba.size() < static_cast<std::size_t>(picture->width) * picture->height * 4)
        return 0;
    // A new entry starts with texture 0, which leads to the upload below.
    Picture& kept = pictures_[picture.get()];
    // Another picture at the address of a released one, or this one changed: uploaded afresh.
    const bool same = !kept.source.owner_before(picture) && !picture.owner_before(kept.source) && !kept.source.expired();
    // Ownership is compared rather than the address, since a new picture may reuse an old one's
    // address.
    if (kept.texture && same && kept.version == picture->version) return kept.texture;
    if (kept.texture) glDeleteTextures(1, &kept.texture);
    kept = {picture, picture->version, upload(*picture)};
    return kept.texture;
}

void SpriteTextures::forgetReleasedPictures() {
    for (auto it = pictures_.begin(); it != pictures_.end();) {
        if (!it->second.source.expired()) {
            ++it;
            continue;
        }
        // The entry holds the only copy of the texture's id, so the texture is deleted before the
        // entry is erased.
        glDeleteTextures(1, &it->second.texture);
        it = pictures_.erase(it);
    }
}

}  // namespace app
