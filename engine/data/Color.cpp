/*
 * Blends two colours channel by channel, alpha included, after clamping t to [0, 1].
 */
#include "engine/data/Color.h"

#include "engine/math/Mathf.h"

namespace engine {

Color Color::lerp(Color x, Color y, float t) {
    t = mathf::clamp01(t);
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

}  // namespace engine
