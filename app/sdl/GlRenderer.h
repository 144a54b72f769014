#pragma once
// Draws a world with OpenGL 3.3: the main camera's view of the mesh renderers, lit by one sun, in their
// materials' tints, textures (placed by offset and scale) and glow, with soft blobs under the props; then the
// copies of the screen and the full-screen passes the game asked for after that camera; then every canvas
// of the interface on top, its images' sprites as textures tinted by their colour.
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "app/sdl/SpriteTextures.h"
#include "engine/data/Color.h"
#include "engine/math/Geometry.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {
class Entity;
class World;
struct Material;
struct RenderTexture;
}  // namespace engine

namespace app {

class GlRenderer {
public:
    // Needs a current OpenGL 3.3 context; throws std::runtime_error when the shaders or fonts fail.
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    void draw(engine::World& world, int width, int height);

private:
    struct Mesh {
        unsigned vao = 0, vbo = 0;
        int count = 0;
    };
    struct TextTexture {
        unsigned texture = 0;
        int width = 0, height = 0;
    };

    struct ScreenTexture {
        unsigned texture = 0;
        int width = 0, height = 0;
        bool seen = false;  // used this frame
    };

    void drawScene(engine::World& world, int width, int height);
    void useMaterial(engine::World& world, const engine::Material& m, bool planar);
    unsigned textureOf(engine::World& world, const engine::Material& m);
    unsigned screenTexture(const engine::RenderTexture& target);
    void forgetReleasedScreenTextures();
    void drawFullScreenPasses(engine::World& world, int width, int height);
    void drawShadows(engine::World& world, const float* viewProjection);
    void drawInterface(engine::World& world, int width, int height);
    void drawWidget(engine::Entity& e, float scale);
    void drawRect(engine::Rect pixels, engine::Color color, unsigned texture = 0);
    const TextTexture* text(const std::string& s, int pixelSize, bool bold);
    TTF_Font* font(int pixelSize, bool bold);

    unsigned litProgram_ = 0, uiProgram_ = 0;
    Mesh box_, sphere_, cylinder_, plane_, quad_;
    std::map<std::pair<int, bool>, TTF_Font*> fonts_;
    std::map<std::tuple<std::string, int, bool>, TextTexture> texts_;
    SpriteTextures sprites_;
    std::map<const engine::RenderTexture*, ScreenTexture> screenTextures_;
    int screenWidth_ = 0, screenHeight_ = 0;
};

}  // namespace app
