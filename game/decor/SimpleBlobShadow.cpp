/*
 * Places a blob by what one downward ray from the followed bone finds. The hit decides in turn
 * whether the mesh is drawn, where it lies, how large it is and, if asked, how it tilts. A miss
 * returns before the transform is touched, so the last pose stays until the next hit.
 */
#include "game/decor/SimpleBlobShadow.h"

#include <algorithm>
#include <cmath>

#include "engine/data/Reflect.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MeshRenderer.h"
#include "engine/world/World.h"

namespace game {

namespace {

// The turn that takes the up axis onto a surface normal.
engine::Quat upTo(engine::Vec3 normal) {
    const engine::Vec3 up = engine::Vec3::up();
    const engine::Vec3 axis = engine::Vec3::cross(up, normal);
    // Rounding can push the dot product just past 1, where acos gives NaN; the clamp prevents
    // that.
    const float degrees = std::acos(std::clamp(engine::Vec3::dot(up, normal.normalized()), -1.0f, 1.0f)) * 57.29578f;
    // A normal along the up axis leaves no cross product to turn about: pointing up needs no turn,
    // pointing down takes a half turn about x.
    if (axis.sqrLength() < 1e-10f) return degrees < 90 ? engine::Quat{} : engine::Quat::angleAxis(180, {1, 0, 0});
    return engine::Quat::angleAxis(degrees, axis.normalized());
}

}  // namespace

void SimpleBlobShadow::reflect(engine::TypeBuilder<SimpleBlobShadow>& t) {
    t.field("FollowBone", &SimpleBlobShadow::FollowBone)
        .field("BlobShadowSize", &SimpleBlobShadow::BlobShadowSize)
        .field("DistanceScale", &SimpleBlobShadow::DistanceScale, engine::atLeast(0.001))  // the height is divided by it
        .field("Yoffset", &SimpleBlobShadow::Yoffset)
        .field("GroundLayerMask", &SimpleBlobShadow::GroundLayerMask)
        .field("followTerrainRotation", &SimpleBlobShadow::followTerrainRotation)
        .field("rayDist", &SimpleBlobShadow::rayDist, engine::atLeast(0.0));
}

void SimpleBlobShadow::onLateFrame() {
    if (!FollowBone) return;
    auto* blob = getComponent<engine::MeshRenderer>();
    const engine::Vec3 bone = FollowBone->transform().position();
    const auto hit = engine::PhysicsWorld::of(world()).raycast(bone, engine::Vec3::down(), rayDist, GroundLayerMask);
    if (blob) blob->setEnabled(hit.has_value());
    if (!hit) return;
    transform().setPosition(hit->point + engine::Vec3::up() * Yoffset);
    // With size 1 and DistanceScale 2, a bone 3 units above the ground gives 1 + 3 / 2 = 2.5.
    const float scale = BlobShadowSize + (bone.y - hit->point.y) / DistanceScale;
    transform().setLocalScale({scale, scale, scale});
    if (followTerrainRotation) transform().setRotation(upTo(hit->normal));
}

}  // namespace game
