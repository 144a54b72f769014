/*
 * Answers today's UTC date from a process-wide override when one is set, otherwise from the system
 * clock.
 */
#include "engine/time/Calendar.h"

#include <chrono>

#include "engine/core/Resets.h"

namespace engine::calendar {

namespace {
std::optional<CalendarDate> fixedToday;
// This constant exists for its initializer, which registers the reset that clears a leftover
// override.
[[maybe_unused]] const bool registered = resets::add("calendar", [] { fixedToday.reset(); });
}  // namespace

CalendarDate todayUtc() {
    if (fixedToday) return *fixedToday;
    const std::chrono::year_month_day ymd{std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now())};
    // chrono's month and day convert explicitly to unsigned only, hence the double casts.
    return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

void setTodayOverride(std::optional<CalendarDate> date) { fixedToday = date; }

}  // namespace engine::calendar
