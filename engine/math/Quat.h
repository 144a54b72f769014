#pragma once
// Rotations as unit quaternions. Euler angles are in degrees and apply roll (z), then pitch (x), then
// yaw (y), so a yaw alone turns about the world's up axis.
#include "engine/math/Vec.h"

namespace engine {

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quat identity() { return {}; }
    static Quat angleAxis(float degrees, Vec3 axis);
    static Quat euler(Vec3 degrees);
    static Quat euler(float x, float y, float z) { return euler(Vec3{x, y, z}); }
    // Rotation whose forward (+z) points along `forward` and whose up is as close to `up` as possible.
    // A zero forward gives the identity.
    static Quat lookRotation(Vec3 forward, Vec3 up = Vec3::up());
    // Turns `from` towards `to` by at most maxDegrees (a negative step turns away, never past opposite).
    static Quat rotateTowards(Quat from, Quat to, float maxDegrees);
    static Quat slerp(Quat a, Quat b, float t);  // t clamped to [0, 1]
    static Quat lerp(Quat a, Quat b, float t);   // normalised, t clamped to [0, 1]
    // Angle between two rotations in degrees.
    static float angle(Quat a, Quat b);
    static float dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

    Quat inverse() const { return {-x, -y, -z, w}; }
    Quat normalized() const;
    Vec3 eulerAngles() const;  // degrees, each in [0, 360)

    Quat operator*(Quat o) const;
    Vec3 operator*(Vec3 v) const;
    bool operator==(const Quat&) const = default;
};

}  // namespace engine
