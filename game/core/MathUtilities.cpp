/*
 * Shapes the factor with a curve, then mixes linearly. The clamp acts on the curve's result, not
 * on value: Sinerp at value 2 is back at start, since the sine has returned to 0.
 */
#include "game/core/MathUtilities.h"

#include <algorithm>
#include <cmath>

namespace game::MathUtilities {

namespace {
float mix(float start, float end, float factor) { return start + (end - start) * std::clamp(factor, 0.0f, 1.0f); }
}  // namespace

float Sinerp(float start, float end, float value) { return mix(start, end, std::sin(value * pi / 2)); }
float Coserp(float start, float end, float value) { return mix(start, end, 1 - std::cos(value * pi / 2)); }
float CoSinLerp(float start, float end, float value) { return mix(start, end, value * value * (3 - 2 * value)); }

}  // namespace game::MathUtilities
