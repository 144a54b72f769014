#pragma once
// A curve of keys (time, value, in and out slopes) evaluated with cubic Hermite segments; before the first
// key and after the last it holds their values. Keys given without slopes make a piecewise linear curve.
// In content: [[t, v], ...] or [{"time": t, "value": v, "inSlope": s, "outSlope": s}, ...].
#include <vector>

namespace engine {

struct CurveKey {
    float time = 0, value = 0, inSlope = 0, outSlope = 0;
};

class Curve {
public:
    Curve() = default;
    explicit Curve(std::vector<CurveKey> keys);
    // Keys with slopes that join them with straight lines.
    static Curve linear(std::vector<std::pair<float, float>> points);

    float evaluate(float time) const;
    const std::vector<CurveKey>& keys() const { return keys_; }
    bool empty() const { return keys_.empty(); }

private:
    std::vector<CurveKey> keys_;  // sorted by time
};

}  // namespace engine
