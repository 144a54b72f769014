#pragma once
// What the frontend needs to draw a world: the screen's size, the cameras and the renderers that are on.
#include <vector>

#include "engine/object/World.h"

namespace engine {

class Camera;
class MeshRenderer;

class RenderSystem : public WorldSystem {
public:
    explicit RenderSystem(World&) {}
    static RenderSystem& of(World& world) { return world.system<RenderSystem>(); }

    // In pixels; the headless default is the interface's reference resolution.
    int screenWidth() const { return width_; }
    int screenHeight() const { return height_; }
    void setScreenSize(int width, int height);

    const std::vector<Camera*>& cameras() const { return cameras_; }
    const std::vector<MeshRenderer*>& renderers() const { return renderers_; }
    void add(Camera& c) { cameras_.push_back(&c); }
    void remove(Camera& c);
    void add(MeshRenderer& r) { renderers_.push_back(&r); }
    void remove(MeshRenderer& r);

private:
    int width_ = 1920, height_ = 1080;
    std::vector<Camera*> cameras_;
    std::vector<MeshRenderer*> renderers_;
};

}  // namespace engine
