/*
 * Tests a number against bounds plus an optional single extra value, and words the same rule for
 * the failure message. check ties the two together, reporting through the read context.
 */
#include "engine/data/Range.h"

#include <cmath>
#include <cstdio>

#include "engine/data/ReadContext.h"

namespace engine {

namespace {
std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", v);
    return text;
}
}  // namespace

bool Range::contains(double value) const {
    // Tested first, so the extra value is accepted even when it lies outside the bounds.
    if (exactly && value == *exactly) return true;
    const bool aboveMin = minExclusive ? value > min : value >= min;
    return aboveMin && value <= max;  // NaN fails both
}

std::string Range::describe() const {
    const bool hasMin = std::isfinite(min);
    const bool hasMax = std::isfinite(max);
    std::string text;
    if (hasMin && hasMax && !minExclusive)
        text = number(min) + " to " + number(max);
    else if (hasMin && hasMax)
        text = "above " + number(min) + " and at most " + number(max);
    else if (hasMin)
        text = (minExclusive ? "above " : "at least ") + number(min);
    else
        text = "at most " + number(max);
    // With an extra value of 0 and bounds 1 and 10, both inclusive, the text is "0, or 1 to 10".
    return exactly ? number(*exactly) + ", or " + text : text;
}

void Range::check(double value, const ReadContext& ctx) const {
    if (!contains(value)) ctx.fail(number(value) + " is outside the allowed range: " + describe());
}

}  // namespace engine
