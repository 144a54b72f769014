/*
 * Keeps keys in time order and interpolates between neighbours with cubic Hermite segments. Both
 * ways of building a curve end in the sorting constructor, and evaluate's binary search depends on
 * that order.
 */
#include "engine/data/Curve.h"

#include <algorithm>

namespace engine {

Curve::Curve(std::vector<CurveKey> keys) : keys_(std::move(keys)) {
    std::stable_sort(keys_.begin(), keys_.end(), [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

Curve Curve::linear(std::vector<std::pair<float, float>> points) {
    // Sorted before the slopes are computed, since each slope joins neighbours in time.
    std::stable_sort(points.begin(), points.end(), [](auto& a, auto& b) { return a.first < b.first; });
    std::vector<CurveKey> keys;
    for (const auto& [t, v] : points) keys.push_back({t, v, 0, 0});
    for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
        const float dt = keys[i + 1].time - keys[i].time;
        // Points sharing a time get slope 0 instead of a division by zero.
        const float slope = dt > 0 ? (keys[i + 1].value - keys[i].value) / dt : 0;
        keys[i].outSlope = slope;
        keys[i + 1].inSlope = slope;
    }
    return Curve(std::move(keys));
}

float Curve::evaluate(float time) const {
    if (keys_.empty()) return 0;
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // Between the end times, `hi` is the first key later than `time`, so it has a predecessor.
    const auto hi = std::upper_bound(keys_.begin(), keys_.end(), time,
                                     [](float t, const CurveKey& k) { return t < k.time; });
    const CurveKey& b = *hi;
    const CurveKey& a = *(hi - 1);
    const float dt = b.time - a.time;
    if (dt <= 0) return b.value;
    const float s = (time - a.time) / dt;
    const float s2 = s * s, s3 = s2 * s;
    // Slopes are per unit of time, so dt scales them to the segment. Linear keys (0, 0) and (2,
    // 10) have slope 5; at time 1 the terms are 0 + 1.25 + 5 - 1.25 = 5.
    return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * dt * a.outSlope + (-2 * s3 + 3 * s2) * b.value +
           (s3 - s2) * dt * b.inSlope;
}

}  // namespace engine
