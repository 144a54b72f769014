#pragma once
// The exact geometry of a collider in world units (its entity's scale applied), and exact ray tests
// against it: boxes, spheres and capsules are simple enough to intersect analytically, which is both
// faster and more accurate than a general convex cast.
#include <optional>

#include "engine/math/Geometry.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"

namespace engine {

class Collider;

struct ShapeGeometry {
    int kind = 0;           // Collider::Kind
    Vec3 halfExtents;       // box
    float radius = 0;       // sphere, capsule
    float halfSegment = 0;  // capsule: half the distance between its end spheres' centres
    int axis = 1;           // capsule: 0 = x, 1 = y, 2 = z
    Vec3 localCenter;       // the centre in the entity's space, scaled

    static ShapeGeometry of(const Collider& collider);
    Bounds worldBounds(Vec3 position, Quat rotation) const;  // placement of the shape's centre
};

struct RayShapeHit {
    float distance;
    Vec3 normal;
};

// A ray (unit direction) against the shape centred at `position` with `rotation`; nothing when the ray
// misses, hits beyond maxDistance, or starts inside the shape.
std::optional<RayShapeHit> raycastShape(const ShapeGeometry& shape, Vec3 position, Quat rotation, Vec3 origin,
                                        Vec3 direction, float maxDistance);

}  // namespace engine
