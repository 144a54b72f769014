#pragma once
// Scalar helpers shared by game and engine code.
#include <algorithm>
#include <cmath>

namespace engine::mathf {

inline constexpr float pi = 3.1415927f;
inline constexpr float deg2rad = pi / 180.0f;
inline constexpr float rad2deg = 180.0f / pi;
inline constexpr float epsilon = 1e-5f;

constexpr float clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
constexpr int clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
constexpr float clamp01(float v) { return clamp(v, 0.0f, 1.0f); }
constexpr float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
constexpr float lerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Where v lies between a and b, clamped to [0, 1]; 0 when a equals b.
constexpr float inverseLerp(float a, float b, float v) { return a == b ? 0.0f : clamp01((v - a) / (b - a)); }
float moveTowards(float current, float target, float maxDelta);
// Shortest signed difference between two angles in degrees, in (-180, 180].
float deltaAngle(float current, float target);
// 1 for zero and positive values, -1 for negative ones.
constexpr float sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
bool approximately(float a, float b);
// Rounds to the nearest integer; halves go to the even neighbour (2.5 -> 2, 3.5 -> 4).
float roundHalfEven(float v);
int roundToInt(float v);
// Wraps t into [0, length).
float repeat(float t, float length);
float pingPong(float t, float length);

// Classic 2D gradient noise, smooth and repeatable, with values in [0, 1].
float perlinNoise(float x, float y);

}  // namespace engine::mathf
