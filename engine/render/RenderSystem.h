#pragma once
// What the frontend needs to draw a world: the screen's size, the cameras, the renderers that are on, and
// the blob shadows under the renderers that cast one, placed at the end of each frame (before drawing) on
// whatever ground a probe finds below them. It also keeps the shared materials, the copies of the screen
// asked for after a camera renders and the full-screen passes of this frame, for the frontend to carry out.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/Vec.h"
#include "engine/message/Multicast.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/world/World.h"

namespace engine {

class Camera;
class MeshRenderer;

class RenderSystem : public WorldSystem {
public:
    explicit RenderSystem(World& world) : world_(world) {}
    static RenderSystem& of(World& world) { return world.system<RenderSystem>(); }

    // The world's screen, in pixels (the headless default is the interface's reference resolution).
    int screenWidth() const { return world_.screenWidth(); }
    int screenHeight() const { return world_.screenHeight(); }
    void setScreenSize(int width, int height) { world_.setScreenSize(width, height); }

    const std::vector<Camera*>& cameras() const { return cameras_; }
    const std::vector<MeshRenderer*>& renderers() const { return renderers_; }
    void add(Camera& c) { cameras_.push_back(&c); }
    void remove(Camera& c);
    void add(MeshRenderer& r) { renderers_.push_back(&r); }
    void remove(MeshRenderer& r);

    // The shared material of that asset name, read on first use; an empty or unknown name (logged) gives a
    // plain white material of its own, so a content mistake shows as an untextured surface.
    std::shared_ptr<Material> sharedMaterial(const std::string& name);

    // Asks for the environment lighting to be worked out again (emissive surfaces changed); the frontend
    // compares the count with the one it last lit by.
    void updateEnvironmentLighting() { ++environmentLightingVersion_; }
    int environmentLightingVersion() const { return environmentLightingVersion_; }

    // Raised by the frontend after it has drawn the scene from a camera and before the interface; the
    // headless runner raises it for the main camera, as it draws nothing.
    Multicast<Camera&> onCameraRendered;
    void cameraRendered(Camera& camera) { onCameraRendered.raise(camera); }

    // Copies the screen's pixels (0, 0, width, height), as far as the texture reaches, into the texture; the
    // frontend takes the pending copies right after the camera-rendered event.
    void copyScreen(const std::shared_ptr<RenderTexture>& target);
    std::vector<std::shared_ptr<RenderTexture>> takeScreenCopies() { return std::exchange(screenCopies_, {}); }

    // One full-screen quad in white, orthographic, texture coordinates (0,0) (0,1) (1,1) (1,0) at the
    // corners, drawn with one pass of a material. The frontend draws them over the scene and under the
    // interface; passes and copies not taken (headless runs) are dropped at the next frame.
    struct FullScreenPass {
        Material material;
        int pass = 0;
    };
    void drawFullScreen(const Material& material, int pass) { fullScreenPasses_.push_back({material, pass}); }
    const std::vector<FullScreenPass>& fullScreenPasses() const { return fullScreenPasses_; }
    std::vector<FullScreenPass> takeFullScreenPasses() { return std::exchange(fullScreenPasses_, {}); }
    void afterInput(World&) override {
        fullScreenPasses_.clear();
        screenCopies_.clear();
    }

    struct Shadow {
        Vec3 ground;   // where the blob lies
        float size;    // across, in world units
        float height;  // of the caster above the ground
    };
    // The height of the ground below a point, if any; without a probe no shadow is placed (headless runs).
    using GroundProbe = std::function<std::optional<float>(Vec3 from)>;
    void setGroundProbe(GroundProbe probe) { probe_ = std::move(probe); }
    const std::vector<Shadow>& shadows() const { return shadows_; }
    void endFrame(World& world) override;

private:
    World& world_;
    std::vector<Camera*> cameras_;
    std::vector<MeshRenderer*> renderers_;
    GroundProbe probe_;
    std::vector<Shadow> shadows_;
    std::map<std::string, std::shared_ptr<Material>, std::less<>> sharedMaterials_;
    std::vector<std::shared_ptr<RenderTexture>> screenCopies_;
    std::vector<FullScreenPass> fullScreenPasses_;
    int environmentLightingVersion_ = 0;
};

}  // namespace engine
