#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/data/Resources.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

void RenderSystem::remove(Camera& c) { std::erase(cameras_, &c); }

void RenderSystem::remove(MeshRenderer& r) { std::erase(renderers_, &r); }

std::shared_ptr<Material> RenderSystem::sharedMaterial(const std::string& name) {
    if (name.empty()) return std::make_shared<Material>();
    if (auto it = sharedMaterials_.find(name); it != sharedMaterials_.end()) return it->second;
    const Material* asset = world_.resources().asset<Material>(name);
    auto made = asset ? std::make_shared<Material>(*asset) : std::make_shared<Material>();
    sharedMaterials_.emplace(name, made);  // an unknown name is logged by the store once, not every frame
    return made;
}

void RenderSystem::copyScreen(const std::shared_ptr<RenderTexture>& target) {
    if (!target) return;
    target->copies += 1;
    target->copiedWidth = std::min(target->width, screenWidth());
    target->copiedHeight = std::min(target->height, screenHeight());
    screenCopies_.push_back(target);
}

void RenderSystem::endFrame(World&) {
    shadows_.clear();
    if (!probe_) return;
    for (const MeshRenderer* r : renderers_) {
        if (!r->castShadows) continue;
        const Bounds b = r->bounds();
        // A part of a unit stands for the whole of it: the height that counts is that of the unit's feet
        // (its root), so a unit standing on the ground casts its darkest blob.
        const float feet = std::min(r->entity().root().transform().position().y, b.min().y);
        const Vec3 below{b.center.x, feet, b.center.z};
        const std::optional<float> ground = probe_(below + Vec3::up() * 0.5f);
        if (!ground) continue;
        const float height = std::max(feet - *ground, 0.0f);
        // The blob shrinks and fades as the unit rises, so a jump reads on the ground.
        const float across = std::max(b.size().x, b.size().z) * 1.8f / (1.0f + height * 0.4f);
        shadows_.push_back({{below.x, *ground, below.z}, across, height});
    }
}

}  // namespace engine
