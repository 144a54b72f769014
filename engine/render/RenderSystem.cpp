#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/render/MeshRenderer.h"

namespace engine {

void RenderSystem::remove(Camera& c) { std::erase(cameras_, &c); }

void RenderSystem::remove(MeshRenderer& r) { std::erase(renderers_, &r); }

void RenderSystem::endFrame(World&) {
    shadows_.clear();
    if (!probe_) return;
    for (const MeshRenderer* r : renderers_) {
        if (!r->castShadows) continue;
        const Bounds b = r->bounds();
        const Vec3 base{b.center.x, b.min().y, b.center.z};
        const std::optional<float> ground = probe_(base + Vec3::up() * 0.5f);
        if (!ground) continue;
        const float height = std::max(base.y - *ground, 0.0f);
        // The blob shrinks and fades as the caster rises, so a jump reads on the ground.
        const float across = std::max(b.size().x, b.size().z) * 1.3f / (1.0f + height * 0.4f);
        shadows_.push_back({{base.x, *ground, base.z}, across, height});
    }
}

}  // namespace engine
