#include "engine/render/RenderSystem.h"

#include <algorithm>

namespace engine {

void RenderSystem::setScreenSize(int width, int height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
}

void RenderSystem::remove(Camera& c) { std::erase(cameras_, &c); }

void RenderSystem::remove(MeshRenderer& r) { std::erase(renderers_, &r); }

}  // namespace engine
