/*
 * Turns a collider into a plain shape in world units, then answers where its axis-aligned bounds
 * lie and where a ray first enters it. ShapeGeometry::of applies the entity's scale once; position
 * and rotation stay out of the result and are passed to worldBounds and raycastShape on each call.
 * The ray test moves the ray into the shape's own frame, solves it there by kind and turns the
 * normal back at the end. A geometry is a snapshot, so it must be made again when the collider or
 * its scale changes.
 */
#include "engine/physics/ShapeGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/object/Entity.h"
#include "engine/physics/Collider.h"

namespace engine {

namespace {
Vec3 absolute(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
float component(Vec3 v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }
Vec3 unitAxis(int axis) { return axis == 0 ? Vec3::right() : axis == 2 ? Vec3::forward() : Vec3::up(); }

// Ray against a sphere at the origin; the ray starts outside it.
std::optional<RayShapeHit> raySphere(Vec3 o, Vec3 d, float r) {
    // With a unit direction the hit solves t*t + 2*b*t + c = 0, so no division is needed. For o =
    // (0, 0, -5), d = (0, 0, 1), r = 1: b = -5, c = 24, disc = 1, t = 4.
    const float b = Vec3::dot(o, d);
    const float c = Vec3::dot(o, o) - r * r;
    const float disc = b * b - c;
    if (disc < 0) return std::nullopt;
    const float t = -b - std::sqrt(disc);
    if (t < 0) return std::nullopt;
    return RayShapeHit{t, (o + d * t) / r};
}

float segmentDistanceSq(Vec3 p, Vec3 axis, float half) {
    const float along = std::clamp(Vec3::dot(p, axis), -half, half);
    return (p - axis * along).sqrLength();
}
}  // namespace

ShapeGeometry ShapeGeometry::of(const Collider& collider) {
    ShapeGeometry g;
    const Vec3 scale = absolute(collider.entity().transform().lossyScale());
    g.kind = static_cast<int>(collider.kind());
    // The centre keeps the sign of the scale, unlike the sizes: with scale x = -2 a centre at x =
    // 1 goes to -2, mirrored with its entity.
    g.localCenter = Vec3::scale(collider.center, collider.entity().transform().lossyScale());
    switch (collider.kind()) {
        case Collider::Kind::Box:
            g.halfExtents = Vec3::scale(static_cast<const BoxCollider&>(collider).size, scale) * 0.5f;
            g.halfExtents = absolute(g.halfExtents);
            break;
        case Collider::Kind::Sphere:
            g.radius = std::fabs(static_cast<const SphereCollider&>(collider).radius) * std::max({scale.x, scale.y, scale.z});
            break;
        case Collider::Kind::Capsule: {
            const auto& c = static_cast<const CapsuleCollider&>(collider);
            g.axis = std::clamp(c.direction, 0, 2);
            const float along = component(scale, g.axis);
            // The cross-section stays round, so the larger cross scale sets the radius. Radius
            // 0.5, height 2, axis y, scale (1, 3, 2): across = 2, radius 1, half segment 2 * 3 *
            // 0.5 - 1 = 2. A height too short for both caps gives 0, a sphere.
            const float across = std::max(component(scale, (g.axis + 1) % 3), component(scale, (g.axis + 2) % 3));
            g.radius = std::fabs(c.radius) * across;
            g.halfSegment = std::max(0.0f, std::fabs(c.height) * along * 0.5f - g.radius);
            break;
        }
    }
    return g;
}

Bounds ShapeGeometry::worldBounds(Vec3 position, Quat rotation) const {
    Vec3 extents;
    switch (static_cast<Collider::Kind>(kind)) {
        case Collider::Kind::Box:
            // The rotated half edges add up to the tightest box: a cube of half extent 1 turned 45
            // degrees about y reaches 0.707 + 0.707 = 1.414 along x.
            extents = absolute(rotation * Vec3{halfExtents.x, 0, 0}) + absolute(rotation * Vec3{0, halfExtents.y, 0}) +
                      absolute(rotation * Vec3{0, 0, halfExtents.z});
            break;
        case Collider::Kind::Sphere: extents = {radius, radius, radius}; break;
        case Collider::Kind::Capsule:
            extents = absolute(rotation * unitAxis(axis) * halfSegment) + Vec3{radius, radius, radius};
            break;
    }
    return Bounds(position, extents * 2.0f);
}

std::optional<RayShapeHit> raycastShape(const ShapeGeometry& shape, Vec3 position, Quat rotation, Vec3 origin,
                                        Vec3 direction, float maxDistance) {
    // Rotation keeps lengths, so a distance found in the local frame is also the world distance.
    const Quat toLocal = rotation.inverse();
    const Vec3 o = toLocal * (origin - position);
    const Vec3 d = toLocal * direction;
    std::optional<RayShapeHit> hit;

    switch (static_cast<Collider::Kind>(shape.kind)) {
        case Collider::Kind::Box: {
            float tmin = -std::numeric_limits<float>::infinity(), tmax = std::numeric_limits<float>::infinity();
            int hitAxis = -1;
            float hitSign = 0;
            for (int i = 0; i < 3; ++i) {
                const float oi = component(o, i), di = component(d, i), hi = component(shape.halfExtents, i);
                if (std::fabs(di) < 1e-12f) {
                    if (oi < -hi || oi > hi) return std::nullopt;
                    continue;
                }
                // The ray is in the box from its latest entry to its earliest exit over the three
                // axes. From x = 3 with di = -1 and hi = 1, t1 = 4 and t2 = 2 swap, so it enters
                // at 2 through the positive face.
                float t1 = (-hi - oi) / di, t2 = (hi - oi) / di;
                float sign = -1;  // entering through the face on the negative side
                if (t1 > t2) {
                    std::swap(t1, t2);
                    sign = 1;
                }
                if (t1 > tmin) {
                    tmin = t1;
                    hitAxis = i;
                    hitSign = sign;
                }
                tmax = std::min(tmax, t2);
                if (tmin > tmax) return std::nullopt;
            }
            if (tmin < 0 || hitAxis < 0) return std::nullopt;  // behind, or starting inside
            Vec3 n;
            (hitAxis == 0 ? n.x : hitAxis == 1 ? n.y : n.z) = hitSign;
            hit = RayShapeHit{tmin, n};
            break;
        }
        case Collider::Kind::Sphere:
            if (o.sqrLength() <= shape.radius * shape.radius) return std::nullopt;
            hit = raySphere(o, d, shape.radius);
            break;
        case Collider::Kind::Capsule: {
            const Vec3 a = unitAxis(shape.axis);
            const float r = shape.radius, hs = shape.halfSegment;
            if (segmentDistanceSq(o, a, hs) <= r * r) return std::nullopt;
            const Vec3 op = o - a * Vec3::dot(o, a), dp = d - a * Vec3::dot(d, a);
            const float A = Vec3::dot(dp, dp), B = Vec3::dot(op, dp), C = Vec3::dot(op, op) - r * r;
            // A ray almost parallel to the axis cannot be divided by A; the end spheres alone
            // decide it.
            if (A > 1e-12f) {
                const float disc = B * B - A * C;
                if (disc >= 0) {
                    const float t = (-B - std::sqrt(disc)) / A;
                    const Vec3 p = o + d * t;
                    if (t >= 0 && std::fabs(Vec3::dot(p, a)) <= hs) {
                        const Vec3 radial = p - a * Vec3::dot(p, a);
                        hit = RayShapeHit{t, radial / r};
                    }
                }
            }
            // A start outside the capsule is outside both end spheres, as raySphere requires.
            // These also catch rays whose side hit fell beyond the segment.
            for (float end : {-hs, hs}) {
                const Vec3 c = a * end;
                if (auto s = raySphere(o - c, d, r); s && (!hit || s->distance < hit->distance)) hit = s;
            }
            break;
        }
    }
    if (!hit || hit->distance > maxDistance) return std::nullopt;
    hit->normal = (rotation * hit->normal).normalized();
    return hit;
}

}  // namespace engine
