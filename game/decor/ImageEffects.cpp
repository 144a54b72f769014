/*
 * Keeps a copy of the screen up to date for effects and draws full-screen materials. While active,
 * the component listens to the render system's camera event, and afterCameraRender makes the copy.
 * The texture and its last known size are static, so instances share them, and a reset callback
 * returns them to their initial values.
 */
#include "game/decor/ImageEffects.h"

#include "engine/core/Resets.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/world/World.h"

namespace game {

int ImageEffects::screenwidth = -1;
int ImageEffects::screenHeight = -1;
std::shared_ptr<engine::RenderTexture> ImageEffects::renderTexture;

namespace {
// Initialising this constant is what registers the callback. The size goes back to -1 together
// with the texture, so the next copy sees a mismatch and sizes the new texture.
[[maybe_unused]] const bool registered = engine::resets::add("ImageEffects", [] {
    ImageEffects::screenwidth = -1;
    ImageEffects::screenHeight = -1;
    ImageEffects::renderTexture.reset();
});
}  // namespace

std::shared_ptr<engine::RenderTexture> ImageEffects::RenderTexture() {
    if (!renderTexture) {
        renderTexture = std::make_shared<engine::RenderTexture>();
        // Without a current world the texture is created unsized; the size check in
        // afterCameraRender then sets it on the first copy.
        if (engine::World* world = engine::World::current()) renderTexture->resize(world->screenWidth(), world->screenHeight());
        renderTexture->format = engine::TextureFormat::RGB24;
        renderTexture->mipmaps = false;
    }
    return renderTexture;
}

void ImageEffects::RenderImageEffect(const engine::Material& material) {
    engine::World* world = engine::World::current();
    if (!world) return;
    for (int pass = 0; pass < material.passCount; ++pass) engine::RenderSystem::of(*world).drawFullScreen(material, pass);
}

void ImageEffects::onActivate() { engine::RenderSystem::of(world()).onCameraRendered.add(this, &ImageEffects::afterCameraRender); }

void ImageEffects::onDeactivate() { engine::RenderSystem::of(world()).onCameraRendered.remove(this, &ImageEffects::afterCameraRender); }

void ImageEffects::afterCameraRender(engine::Camera& camera) {
    // The event also reports other cameras; only the one on this entity triggers a copy.
    if (&camera.entity() != &entity()) return;
    const int width = world().screenWidth(), height = world().screenHeight();
    const std::shared_ptr<engine::RenderTexture> target = RenderTexture();
    if (width != screenwidth || height != screenHeight) {
        target->resize(width, height);
        screenwidth = width;
        screenHeight = height;
    }
    engine::RenderSystem::of(world()).copyScreen(target);
}

}  // namespace game
