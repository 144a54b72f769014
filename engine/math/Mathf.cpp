/*
 * Implements stepping, angle wrapping, rounding and gradient noise on plain floats. repeat is the
 * base for both deltaAngle and pingPong, so a change to its wrapping reaches them as well. The
 * noise hashes the four corners of a grid cell through a shared permutation table, then blends
 * their gradients.
 */
#include "engine/math/Mathf.h"

#include <array>
#include <cstdint>

#include "engine/core/Random.h"

namespace engine::mathf {

float moveTowards(float current, float target, float maxDelta) {
    // Returning target itself avoids overshoot and lands exactly on it, without rounding error.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + sign(target - current) * maxDelta;
}

float deltaAngle(float current, float target) {
    // From 350 to 10 the raw -340 wraps to 20; from 10 to 350 the raw 340 exceeds 180 and becomes
    // -20.
    float d = repeat(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
}

bool approximately(float a, float b) {
    // The tolerance scales with the larger magnitude; the tiny absolute floor lets two zeros
    // compare equal under the strict less-than.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-37f * 8);
}

float roundHalfEven(float v) { return std::nearbyint(v); }  // the default rounding mode is to-nearest-even

int roundToInt(float v) { return static_cast<int>(roundHalfEven(v)); }

float repeat(float t, float length) {
    if (length == 0) return 0;
    // Using floor wraps negative values upward: repeat(-1, 3) is -1 + 3 = 2. The clamp catches
    // rounding that lands outside the range.
    return clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float pingPong(float t, float length) {
    // Folds a double-length cycle into a triangle wave: with length 3, t = 4 gives 3 - |4 - 3| =
    // 2.
    t = repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}

namespace {
// A fixed permutation, drawn once from a fixed seed so the noise field is the same on every run.
const std::array<std::uint8_t, 512>& permutation() {
    static const std::array<std::uint8_t, 512> table = [] {
        std::array<std::uint8_t, 256> p{};
        for (int i = 0; i < 256; ++i) p[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
        Pcg32 rng(0x5eed);
        for (std::uint32_t i = 255; i > 0; --i) std::swap(p[i], p[rng.below(i + 1)]);
        std::array<std::uint8_t, 512> twice{};
        // Doubling the table lets perlinNoise index up to 255 + 255 + 1 = 511 without masking
        // again.
        for (std::size_t i = 0; i < 512; ++i) twice[i] = p[i & 255u];
        return twice;
    }();
    return table;
}

// Runs from 0 to 1 with zero slope and curvature at both ends, which hides the seams between
// cells.
float fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }

float gradient(std::uint8_t hash, float x, float y) {
    switch (hash & 7u) {
        case 0: return x + y;
        case 1: return -x + y;
        case 2: return x - y;
        case 3: return -x - y;
        case 4: return x;
        case 5: return -x;
        case 6: return y;
        default: return -y;
    }
}
}  // namespace

float perlinNoise(float x, float y) {
    const auto& p = permutation();
    const float fx = std::floor(x), fy = std::floor(y);
    // Masking makes the field repeat every 256 units and maps negative cells into range, -1
    // becoming 255.
    const auto xi = static_cast<std::size_t>(static_cast<std::int64_t>(fx) & 255);
    const auto yi = static_cast<std::size_t>(static_cast<std::int64_t>(fy) & 255);
    const float dx = x - fx, dy = y - fy;
    const float u = fade(dx), v = fade(dy);
    const std::uint8_t aa = p[p[xi] + yi], ab = p[p[xi] + yi + 1];
    const std::uint8_t ba = p[p[xi + 1] + yi], bb = p[p[xi + 1] + yi + 1];
    const float bottom = lerpUnclamped(gradient(aa, dx, dy), gradient(ba, dx - 1, dy), u);
    const float top = lerpUnclamped(gradient(ab, dx, dy - 1), gradient(bb, dx - 1, dy - 1), u);
    // Moves the signed blend around 0.5; at whole-number coordinates the gradient term is zero, so
    // the result is exactly 0.5.
    return clamp01(0.5f + 0.5f * lerpUnclamped(bottom, top, v));
}

}  // namespace engine::mathf
