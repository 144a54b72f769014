/*
 * Works out whether the release gate is open and publishes the answer in the static dev_release,
 * which ad placement and can_enable read. The check runs when the component is created and can
 * also be called by name through reflection. A stored dev_rel flag takes precedence over both the
 * calendar and the country.
 */
#include "game/ads/read_date.h"

#include "engine/core/Resets.h"
#include "engine/data/Reflect.h"
#include "engine/prefs/PrefStore.h"
#include "engine/time/Calendar.h"
#include "engine/world/World.h"
#include "game/meta/SavedKeys.h"
#include "game/meta/preloadingscene.h"

namespace game {

bool read_date::dev_release = false;

namespace {
// The flag is static and would otherwise carry an open gate across a reset.
[[maybe_unused]] const bool registered = engine::resets::add("read_date", [] { read_date::dev_release = false; });
constexpr const char* excludedCountry = "Pakistan";
}  // namespace

void read_date::reflect(engine::TypeBuilder<read_date>& t) {
    t.field("date", &read_date::date)
        .field("month", &read_date::month)
        .field("year", &read_date::year)
        .field("expected_date", &read_date::expected_date, engine::within(1, 31))
        .field("expected_month", &read_date::expected_month, engine::within(1, 12))
        .field("expected_year", &read_date::expected_year)
        .method("Check_For_Release", &read_date::Check_For_Release);
}

bool read_date::countryRuleApplies(const engine::PrefStore& prefs) {
    return !preloadingscene::ignore_country && keys::readString(prefs, keys::which_country) == excludedCountry;
}

void read_date::onCreate() { Check_For_Release(); }

void read_date::Check_For_Release() {
    engine::PrefStore& prefs = world().prefs();
    // A nonzero flag opens the gate at once, leaving date, month and year unread.
    if (keys::readOrCreate(prefs, keys::dev_rel, 0) != 0) {
        dev_release = true;
        return;
    }
    const engine::CalendarDate today = engine::calendar::todayUtc();
    date = today.day;
    month = today.month;
    year = today.year;
    // The comparison is strict, so the gate can open on the release day itself: with the defaults,
    // 27 May 2016 is too early and 28 May 2016 is not.
    if (today < engine::CalendarDate{expected_year, expected_month, expected_date}) {
        dev_release = false;
        return;
    }
    // The gate stays as it was: it opens for good only once the device is known to be elsewhere.
    if (countryRuleApplies(prefs)) return;
    dev_release = true;
    prefs.setInt(keys::dev_rel, 1);
}

}  // namespace game
