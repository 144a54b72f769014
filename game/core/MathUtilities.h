#pragma once
// Eased interpolation from start to end; the factor is clamped to [0, 1].
namespace game::MathUtilities {

inline constexpr float pi = 3.1415927f;

float Sinerp(float start, float end, float value);     // ease out: sin(value * pi / 2)
float Coserp(float start, float end, float value);     // ease in: 1 - cos(value * pi / 2)
float CoSinLerp(float start, float end, float value);  // smooth step: value^2 * (3 - 2 value)

}  // namespace game::MathUtilities
