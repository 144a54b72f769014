#pragma once
// Planes and axis-aligned bounds.
#include "engine/math/Vec.h"

namespace engine {

// The points p with dot(normal, p) + distance = 0; the normal side is positive.
struct Plane {
    Vec3 normal{0, 1, 0};
    float distance = 0;

    Plane() = default;
    Plane(Vec3 normal_, float distance_) : normal(normal_), distance(distance_) {}
    static Plane fromNormalAndPoint(Vec3 normal, Vec3 point);
    static Plane fromPoints(Vec3 a, Vec3 b, Vec3 c);  // normal by the left-hand rule of a, b, c

    float signedDistance(Vec3 p) const { return Vec3::dot(normal, p) + distance; }
    bool side(Vec3 p) const { return signedDistance(p) > 0; }
    Vec3 closestPoint(Vec3 p) const { return p - normal * signedDistance(p); }
    // Distance along the ray to the plane; false when the ray is parallel or points away.
    bool raycast(Vec3 origin, Vec3 direction, float& enter) const;
};

struct Bounds {
    Vec3 center;
    Vec3 extents;  // half the size

    Bounds() = default;
    Bounds(Vec3 center_, Vec3 size) : center(center_), extents(size * 0.5f) {}
    static Bounds fromMinMax(Vec3 min, Vec3 max);

    Vec3 size() const { return extents * 2.0f; }
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    bool contains(Vec3 p) const;
    bool intersects(const Bounds& o) const;
    void encapsulate(Vec3 p);
    void encapsulate(const Bounds& o);
    Vec3 closestPoint(Vec3 p) const;
};

// An axis-aligned rectangle in the plane, y up.
struct Rect {
    Vec2 min;
    Vec2 size;

    Vec2 max() const { return min + size; }
    Vec2 center() const { return min + size * 0.5f; }
    bool contains(Vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y; }
};

}  // namespace engine
