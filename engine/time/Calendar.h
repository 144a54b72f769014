#pragma once
// Today's date on the UTC calendar, for rules that open on a given day. It is the one place the game
// reads the wall clock; tests and runs fix the answer so a date rule can be tried on any day.
#include <compare>
#include <optional>

namespace engine {

struct CalendarDate {
    int year = 1970, month = 1, day = 1;
    auto operator<=>(const CalendarDate&) const = default;
};

namespace calendar {
CalendarDate todayUtc();
// Fixes what todayUtc() answers; nullopt reads the clock again.
void setTodayOverride(std::optional<CalendarDate> date);
}  // namespace calendar

}  // namespace engine
