/*
 * Computes one eased component from its arguments alone, keeping no state between calls. The
 * duration is a divisor, so it must not be 0, and t is not clamped here: the caller keeps it
 * between 0 and d.
 */
#include "game/core/Easing.h"

#include <cmath>
#include <numbers>

namespace game {

namespace {

constexpr float twoPi = 2.0f * std::numbers::pi_v<float>;

float bounceOut(float t, float b, float c, float d) {
    // From here t is a fraction of the duration. Each later branch shifts t to the low point of
    // its own parabola, and neighbours meet at c: at 1/2.75 the first gives 1, the second 0.25 +
    // 0.75.
    t /= d;
    if (t < 1 / 2.75f) return c * (7.5625f * t * t) + b;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return c * (7.5625f * t * t + 0.75f) + b;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return c * (7.5625f * t * t + 0.9375f) + b;
    }
    t -= 2.625f / 2.75f;
    return c * (7.5625f * t * t + 0.984375f) + b;
}

float elasticIn(float t, float b, float c, float d) {
    // The formula itself would miss b by about 0.0005 c here, so the start is returned exactly.
    if (t == 0) return b;
    t /= d;
    if (t == 1) return b + c;
    const float p = d * 0.3f, s = p / 4;
    t -= 1;
    return -(c * std::pow(2.0f, 10 * t) * std::sin((t * d - s) * twoPi / p)) + b;
}

float elasticOut(float t, float b, float c, float d) {
    if (t == 0) return b;
    t /= d;
    if (t == 1) return b + c;
    // The shift by a quarter period starts the sine at -1, which cancels the added c and leaves b.
    const float p = d * 0.3f, s = p / 4;
    return c * std::pow(2.0f, -10 * t) * std::sin((t * d - s) * twoPi / p) + c + b;
}

}  // namespace

float ease(EaseType type, float t, float b, float c, float d) {
    switch (type) {
        case EaseType::Linear: return c * t / d + b;
        case EaseType::CubicIn: {
            const float u = t / d;
            return c * u * u * u + b;
        }
        case EaseType::CubicOut: {
            const float u = t / d - 1;
            return c * (u * u * u + 1) + b;
        }
        // Bounce-out run backwards: at t = 0 it subtracts the full c, leaving b.
        case EaseType::BounceIn: return c - bounceOut(d - t, 0, c, d) + b;
        case EaseType::BounceOut: return bounceOut(t, b, c, d);
        case EaseType::ElasticIn: return elasticIn(t, b, c, d);
        case EaseType::ElasticOut: return elasticOut(t, b, c, d);
    }
    return 0;
}

}  // namespace game
