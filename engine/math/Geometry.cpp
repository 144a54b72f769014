/*
 * Builds planes and boxes and answers ray, containment, overlap and nearest-point queries on them.
 * The plane factories normalise the normal so that signed distances are real lengths. Boxes are
 * stored as center and half size, so their queries first derive the min and max corners.
 */
#include "engine/math/Geometry.h"

#include <algorithm>
#include <cmath>

namespace engine {

Plane Plane::fromNormalAndPoint(Vec3 normal, Vec3 point) {
    const Vec3 n = normal.normalized();
    // The offset cancels the point's projection on the normal: normal (0, 1, 0) through (0, 5, 0)
    // gives -5.
    return {n, -Vec3::dot(n, point)};
}

Plane Plane::fromPoints(Vec3 a, Vec3 b, Vec3 c) {
    return fromNormalAndPoint(Vec3::cross(b - a, c - a), a);
}

bool Plane::raycast(Vec3 origin, Vec3 direction, float& enter) const {
    const float along = Vec3::dot(direction, normal);
    const float dist = -signedDistance(origin);
    if (std::fabs(along) < 1e-12f) {
        enter = 0;
        return false;
    }
    enter = dist / along;
    // enter counts multiples of direction, so it is a length only when direction has length 1. A
    // plane behind the origin still writes its negative value, and an origin on the plane returns
    // false.
    return enter > 0;
}

Bounds Bounds::fromMinMax(Vec3 min, Vec3 max) { return Bounds((min + max) * 0.5f, max - min); }

bool Bounds::contains(Vec3 p) const {
    const Vec3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

bool Bounds::intersects(const Bounds& o) const {
    const Vec3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
    // Boxes are apart only if some axis separates them; touching faces count as intersecting.
    return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
}

void Bounds::encapsulate(Vec3 p) {
    const Vec3 lo = min(), hi = max();
    *this = fromMinMax({std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)},
                       {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)});
}

void Bounds::encapsulate(const Bounds& o) {
    encapsulate(o.min());
    encapsulate(o.max());
}

Vec3 Bounds::closestPoint(Vec3 p) const {
    const Vec3 lo = min(), hi = max();
    return {std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y), std::clamp(p.z, lo.z, hi.z)};
}

}  // namespace engine
