/*
 * Registers a renderer with the world's RenderSystem while active, finds its material on first
 * need and computes its world box.
 */
#include "engine/render/MeshRenderer.h"

#include <cmath>

#include "engine/data/Reflect.h"
#include "engine/object/Entity.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void MeshRenderer::reflect(TypeBuilder<MeshRenderer>& t) {
    t.field("mesh", &MeshRenderer::mesh)
        .field("size", &MeshRenderer::size, engine::atLeast(0.0))
        .field("offset", &MeshRenderer::offset)
        .field("color", &MeshRenderer::color)
        .field("castShadows", &MeshRenderer::castShadows)
        .field("material", &MeshRenderer::materialName);
}

const std::shared_ptr<Material>& MeshRenderer::shared() const {
    // The name is looked up once: changing materialName afterwards has no effect on a renderer
    // that already holds its material.
    if (!shared_) shared_ = RenderSystem::of(world()).sharedMaterial(materialName);
    return shared_;
}

Material& MeshRenderer::material() {
    // The copy is taken at this moment, so later changes to the shared material no longer reach
    // this renderer.
    if (!material_) material_ = std::make_shared<Material>(*shared());
    return *material_;
}

void MeshRenderer::onActivate() { RenderSystem::of(world()).add(*this); }

void MeshRenderer::onDeactivate() { RenderSystem::of(world()).remove(*this); }

Bounds MeshRenderer::bounds() const {
    const Transform& t = entity().transform();
    const Vec3 half = Vec3::scale(size, t.lossyScale()) * 0.5f;
    const Quat r = t.rotation();
    auto abs = [](Vec3 v) { return Vec3{std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; };
    // Sums the reach of the three rotated half axes: size (4, 1, 2) turned 90 degrees about y
    // gives extents (1, 0.5, 2).
    const Vec3 extents = abs(r * Vec3{half.x, 0, 0}) + abs(r * Vec3{0, half.y, 0}) + abs(r * Vec3{0, 0, half.z});
    return Bounds(t.transformPoint(offset), extents * 2.0f);
}

}  // namespace engine
