#pragma once
// What the frontend needs to draw a world: the screen's size, the cameras, the renderers that are on, and
// the blob shadows under the renderers that cast one, placed at the end of each frame (before drawing) on
// whatever ground a probe finds below them.
#include <functional>
#include <optional>
#include <vector>

#include "engine/math/Vec.h"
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
};

}  // namespace engine
