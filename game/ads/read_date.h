#pragma once
// The release gate: some ads and interface elements wait until a release date has passed on the device's
// UTC calendar. Once open (and outside the excluded country) it stays open on every later start through
// "dev_rel".
#include "engine/object/Component.h"

namespace engine {
class PrefStore;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class read_date : public engine::Component {
public:
    int date = 0, month = 0, year = 0;  // today, as last read
    int expected_date = 28;
    int expected_month = 5;
    int expected_year = 2016;

    // The gate is open (closed at the start of the process).
    static bool dev_release;

    // The country rule holds gated things back on devices located in the excluded country, unless the
    // rule is switched off (development builds).
    static bool countryRuleApplies(const engine::PrefStore& prefs);

    void Check_For_Release();

    void onCreate() override;
    static void reflect(engine::TypeBuilder<read_date>& t);
};

}  // namespace game
