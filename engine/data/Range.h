#pragma once
// The valid values of a numeric field, declared on its reflect line and checked when content is read:
//
//     t.field("walkSpeed", &PlayerMovement::walkSpeed, engine::within(0.0f, 100.0f))
//      .field("mass", &Rigidbody::mass, engine::above(0.0f))
//      .field("framerate", &GameSettings::framerate, engine::within(1, 1000).orExactly(-1));
#include <limits>
#include <optional>
#include <string>

namespace engine {

class ReadContext;

struct Range {
    double min = -std::numeric_limits<double>::infinity();
    double max = std::numeric_limits<double>::infinity();
    bool minExclusive = false;
    std::optional<double> exactly;  // one value outside the range with a meaning of its own ("-1: unlimited")

    constexpr Range atMost(double limit) const {
        Range r = *this;
        r.max = limit;
        return r;
    }
    constexpr Range orExactly(double value) const {
        Range r = *this;
        r.exactly = value;
        return r;
    }

    bool contains(double value) const;
    std::string describe() const;  // "0 to 100", "above 0", "-1, or 1 to 1000"
    // Fails the read, naming the value and the allowed range, when the value is outside.
    void check(double value, const ReadContext& ctx) const;
};

constexpr Range atLeast(double min) {
    Range r;
    r.min = min;
    return r;
}
constexpr Range above(double min) {
    Range r = atLeast(min);
    r.minExclusive = true;
    return r;
}
constexpr Range within(double min, double max) { return atLeast(min).atMost(max); }

}  // namespace engine
