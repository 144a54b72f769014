/*
 * Builds, composes, blends and measures rotations. Products apply the right operand first, an
 * order that euler and eulerAngles both depend on. Reading Euler angles and looking along a
 * direction go through a 3x3 matrix, while the other operations work on the components directly. A
 * quaternion and its negation are the same rotation, so blends and angle measurement handle the
 * sign before comparing or mixing.
 */
#include "engine/math/Quat.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

namespace {
struct Mat3 {
    float m[3][3];
};

// Gives a pure rotation only for a unit quaternion, which is why eulerAngles normalises first.
Mat3 toMatrix(Quat q) {
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    return {{{1 - 2 * (y * y + z * z), 2 * (x * y - w * z), 2 * (x * z + w * y)},
             {2 * (x * y + w * z), 1 - 2 * (x * x + z * z), 2 * (y * z - w * x)},
             {2 * (x * z - w * y), 2 * (y * z + w * x), 1 - 2 * (x * x + y * y)}}};
}

// Columns are the images of the x, y and z axes.
Quat fromMatrix(const Mat3& r) {
    // For a rotation matrix the trace is 4w² - 1. Each branch divides by four times a component
    // known to be large enough, since dividing by one near zero would magnify rounding. The
    // identity has trace 3, so s = 4 and w = 1.
    const float trace = r.m[0][0] + r.m[1][1] + r.m[2][2];
    Quat q;
    if (trace > 0) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(r.m[2][1] - r.m[1][2]) / s, (r.m[0][2] - r.m[2][0]) / s, (r.m[1][0] - r.m[0][1]) / s, 0.25f * s};
    } else if (r.m[0][0] > r.m[1][1] && r.m[0][0] > r.m[2][2]) {
        const float s = std::sqrt(1.0f + r.m[0][0] - r.m[1][1] - r.m[2][2]) * 2.0f;
        q = {0.25f * s, (r.m[0][1] + r.m[1][0]) / s, (r.m[0][2] + r.m[2][0]) / s, (r.m[2][1] - r.m[1][2]) / s};
    } else if (r.m[1][1] > r.m[2][2]) {
        const float s = std::sqrt(1.0f + r.m[1][1] - r.m[0][0] - r.m[2][2]) * 2.0f;
        q = {(r.m[0][1] + r.m[1][0]) / s, 0.25f * s, (r.m[1][2] + r.m[2][1]) / s, (r.m[0][2] - r.m[2][0]) / s};
    } else {
        const float s = std::sqrt(1.0f + r.m[2][2] - r.m[0][0] - r.m[1][1]) * 2.0f;
        q = {(r.m[0][2] + r.m[2][0]) / s, (r.m[1][2] + r.m[2][1]) / s, 0.25f * s, (r.m[1][0] - r.m[0][1]) / s};
    }
    return q.normalized();
}

float wrapDegrees(float d) {
    float r = std::fmod(d, 360.0f);
    if (r < 0) r += 360.0f;
    // A tiny negative remainder plus 360 can round to exactly 360, which must become 0 to stay
    // below 360.
    return r >= 360.0f ? 0.0f : r;
}

Quat slerpUnclamped(Quat a, Quat b, float t) {
    float d = Quat::dot(a, b);
    if (d < 0) {  // take the short way round
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // Nearly equal inputs make sinTheta approach zero, so the division below would lose precision
    // or fail; a normalised straight blend is close enough over so small an arc.
    if (d > 0.9995f) {
        return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
            .normalized();
    }
    const float theta = std::acos(d);
    const float sinTheta = std::sin(theta);
    // At t = 0 the weights are 1 and 0, at t = 1 they are 0 and 1. A t outside that range
    // continues along the same arc, which rotateTowards uses for negative steps.
    const float wa = std::sin((1 - t) * theta) / sinTheta;
    const float wb = std::sin(t * theta) / sinTheta;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}
}  // namespace

Quat Quat::angleAxis(float degrees, Vec3 axis) {
    const Vec3 n = axis.normalized();
    // An axis too short to normalise comes back as zero and defines no turn.
    if (n == Vec3{}) return identity();
    // Half the angle, because rotating a vector applies the quaternion twice: 90 degrees about y
    // gives roughly (0, 0.707, 0, 0.707).
    const float half = degrees * mathf::deg2rad * 0.5f;
    const float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

namespace {
// angleAxis about an axis of length 1, which normalising would leave exactly as it is.
Quat aboutUnitAxis(float degrees, Vec3 unit) {
    const float half = degrees * mathf::deg2rad * 0.5f;
    const float s = std::sin(half);
    return {unit.x * s, unit.y * s, unit.z * s, std::cos(half)};
}
}  // namespace

// Animation poses call this for every rotation track every frame.
Quat Quat::euler(Vec3 d) {
    return aboutUnitAxis(d.y, Vec3::up()) * aboutUnitAxis(d.x, Vec3::right()) * aboutUnitAxis(d.z, Vec3::forward());
}

Vec3 Quat::eulerAngles() const {
    const Mat3 r = toMatrix(normalized());
    // Rounding can push the sine slightly beyond 1, where asin would return NaN.
    const float sinPitch = mathf::clamp(-r.m[1][2], -1.0f, 1.0f);
    float pitch = std::asin(sinPitch);
    float yaw, roll;
    // Within about 0.26 degrees of vertical the cosine of pitch nearly vanishes, and with it all
    // four elements these atan2 calls read.
    if (std::fabs(sinPitch) < 0.99999f) {
        yaw = std::atan2(r.m[0][2], r.m[2][2]);
        roll = std::atan2(r.m[1][0], r.m[1][1]);
    } else {  // looking straight up or down: fold roll into yaw
        // With roll fixed at 0, the first column holds cos(yaw) and -sin(yaw), which stay well
        // defined here.
        yaw = std::atan2(-r.m[2][0], r.m[0][0]);
        roll = 0;
    }
    return {wrapDegrees(pitch * mathf::rad2deg), wrapDegrees(yaw * mathf::rad2deg), wrapDegrees(roll * mathf::rad2deg)};
}

Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
    const Vec3 f = forward.normalized();
    if (f == Vec3{}) return identity();
    Vec3 r = Vec3::cross(up, f).normalized();
    if (r == Vec3{}) {
        // Up is parallel to forward: any right-angle axis will do; prefer world x, else world z.
        r = Vec3::cross(std::fabs(f.x) < 0.9f ? Vec3::right() : Vec3::forward(), f).normalized();
        r = Vec3::cross(Vec3::cross(f, r), f).normalized();
    }
    // f and r are perpendicular unit vectors, so u needs no normalising, and the three form the
    // matrix columns.
    const Vec3 u = Vec3::cross(f, r);
    return fromMatrix({{{r.x, u.x, f.x}, {r.y, u.y, f.y}, {r.z, u.z, f.z}}});
}

float Quat::angle(Quat a, Quat b) {
    // The absolute value treats q and -q as equal and keeps the result within 0 to 180 degrees.
    const float d = std::fabs(dot(a.normalized(), b.normalized()));
    // Snaps differences below roughly 0.16 degrees to exactly 0, the value rotateTowards tests
    // before dividing.
    if (d > 1.0f - 1e-6f) return 0.0f;
    return 2.0f * std::acos(d) * mathf::rad2deg;
}

Quat Quat::rotateTowards(Quat from, Quat to, float maxDegrees) {
    const float total = angle(from, to);
    if (total == 0.0f) return to;
    // The fraction of the whole turn to take: 30 of 90 degrees gives a third. Capping at 1
    // prevents passing the target.
    const float t = std::fmin(1.0f, maxDegrees / total);
    return slerpUnclamped(from, to, t);
}

Quat Quat::slerp(Quat a, Quat b, float t) { return slerpUnclamped(a, b, mathf::clamp01(t)); }

Quat Quat::lerp(Quat a, Quat b, float t) {
    t = mathf::clamp01(t);
    // Without the flip, inputs of opposite sign would blend the long way round or cancel to nearly
    // zero.
    if (dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
    return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
        .normalized();
}

Quat Quat::normalized() const {
    const float len = std::sqrt(x * x + y * y + z * z + w * w);
    if (len < 1e-12f) return identity();
    return {x / len, y / len, z / len, w / len};
}

Quat Quat::operator*(Quat o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

// Expands the product q * v * inverse(q) into two cross products; it preserves length only when
// this quaternion is a unit one.
Vec3 Quat::operator*(Vec3 v) const {
    const Vec3 u{x, y, z};
    const Vec3 t = Vec3::cross(u, v) * 2.0f;
    return v + t * w + Vec3::cross(u, t);
}

}  // namespace engine
