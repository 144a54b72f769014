/*
 * Holds the vector operations that need square roots, trigonometry or clamping. Normalising
 * returns the zero vector when the length is at most mathf::epsilon, and rotateTowards uses that
 * zero to detect a target without direction.
 */
#include "engine/math/Vec.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

Vec2 Vec2::normalized() const {
    const float len = length();
    return len > mathf::epsilon ? *this / len : Vec2{};
}

Vec3 Vec3::normalized() const {
    const float len = length();
    return len > mathf::epsilon ? *this / len : Vec3{};
}

Vec3 Vec3::lerp(Vec3 a, Vec3 b, float t) { return lerpUnclamped(a, b, mathf::clamp01(t)); }

Vec3 Vec3::lerpUnclamped(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }

Vec3 Vec3::moveTowards(Vec3 a, Vec3 b, float maxDelta) {
    const Vec3 d = b - a;
    const float len = d.length();
    // The zero test matters for a negative maxDelta, which would otherwise divide by a zero
    // length; between distinct points such a step moves away from b.
    if (len <= maxDelta || len == 0.0f) return b;
    return a + d / len * maxDelta;
}

Vec3 Vec3::rotateTowards(Vec3 current, Vec3 target, float maxRadians) {
    const float length = current.length();
    const Vec3 from = current.normalized(), to = target.normalized();
    if (length == 0.0f || to == Vec3::zero()) return target;
    // Clamped because rounding can take the dot product of unit vectors past 1, where acos yields
    // NaN.
    const float between = std::acos(std::clamp(dot(from, to), -1.0f, 1.0f));
    if (between <= maxRadians) return to * length;
    // The turning plane; opposite vectors have none, so any axis across them serves.
    Vec3 axis = cross(from, to);
    if (axis.length() < 1e-6f) axis = std::abs(from.y) < 0.99f ? cross(from, Vec3::up()) : cross(from, Vec3::right());
    axis = axis.normalized();
    // from and side are perpendicular unit vectors in the turning plane, so the cosine and sine
    // below sweep from towards the target.
    const Vec3 side = cross(axis, from);
    return (from * std::cos(maxRadians) + side * std::sin(maxRadians)) * length;
}

float Vec3::angle(Vec3 a, Vec3 b) {
    const float denom = std::sqrt(a.sqrLength() * b.sqrLength());
    // Dividing by the combined length instead of normalising each vector keeps angles for vectors
    // shorter than mathf::epsilon.
    if (denom < 1e-15f) return 0.0f;
    return std::acos(mathf::clamp(dot(a, b) / denom, -1.0f, 1.0f)) * mathf::rad2deg;
}

}  // namespace engine
