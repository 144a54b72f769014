#pragma once
// Screen effects of a camera: after each render of the camera that carries it, the screen is copied into
// one shared texture (made at the screen's size, resized when the screen changes), which effect materials
// can sample; RenderImageEffect draws a material over the whole screen, once per pass.
#include <memory>

#include "engine/object/Component.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"

namespace engine {
class Camera;
}

namespace game {

class ImageEffects : public engine::Component {
public:
    // The size of the last copy; -1 until the first.
    static int screenwidth;
    static int screenHeight;
    static std::shared_ptr<engine::RenderTexture> renderTexture;

    // The shared screen-copy texture, made on first use: 24-bit RGB, no mip maps.
    static std::shared_ptr<engine::RenderTexture> RenderTexture();
    static void RenderImageEffect(const engine::Material& material);

    void onActivate() override;
    void onDeactivate() override;

private:
    void afterCameraRender(engine::Camera& camera);
};

}  // namespace game
