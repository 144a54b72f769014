#pragma once
// The easing curves of the value tween: one component eased from b to b + c over d seconds, at t seconds,
// after Robert Penner's equations. Every curve gives b at t = 0 and b + c at t = d.
#include <cstdint>

namespace game {

enum class EaseType : std::int32_t { Linear = 0, CubicIn = 1, CubicOut = 2, BounceIn = 3, BounceOut = 4, ElasticIn = 5, ElasticOut = 6 };

// An ease value outside the list gives 0.
float ease(EaseType type, float t, float b, float c, float d);

}  // namespace game
