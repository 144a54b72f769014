#include "engine/math/Vec.h"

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
    if (len <= maxDelta || len == 0.0f) return b;
    return a + d / len * maxDelta;
}

float Vec3::angle(Vec3 a, Vec3 b) {
    const float denom = std::sqrt(a.sqrLength() * b.sqrLength());
    if (denom < 1e-15f) return 0.0f;
    return std::acos(mathf::clamp(dot(a, b) / denom, -1.0f, 1.0f)) * mathf::rad2deg;
}

}  // namespace engine
