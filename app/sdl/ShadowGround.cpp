/*
 * Gives the world's render system a callback that casts a ray straight down and returns the height
 * of the ground it hits.
 */
#include "app/sdl/ShadowGround.h"

#include "engine/object/Layers.h"
#include "engine/world/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderSystem.h"

namespace app {

void probeShadowsOnGround(engine::World& world) {
    // The callback holds the world by reference and must not outlive it.
    engine::RenderSystem::of(world).setGroundProbe([&world](engine::Vec3 from) -> std::optional<float> {
        static const engine::LayerMask ground = engine::LayerMask::of({"Environment"});
        const auto hit = engine::PhysicsWorld::of(world).raycast(from, engine::Vec3::down(), 40, ground);
        if (!hit) return std::nullopt;
        return hit->point.y;
    });
}

}  // namespace app
