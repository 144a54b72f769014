/*
 * Switches its entity off while a gate holds it back, checking on activation and again on start.
 * It does not switch the entity on again when the gate opens later.
 */
#include "game/ads/can_enable.h"

#include "engine/data/Reflect.h"
#include "engine/world/World.h"
#include "game/ads/read_date.h"

namespace game {

void can_enable::reflect(engine::TypeBuilder<can_enable>& t) {
    t.field("can_show_without_date", &can_enable::can_show_without_date);
}

void can_enable::onActivate() { hideWhenGated(); }
void can_enable::onStart() { hideWhenGated(); }

void can_enable::hideWhenGated() {
    const bool heldByDate = !can_show_without_date && !read_date::dev_release;
    // can_show_without_date lifts only the date condition; the country rule still hides the
    // element.
    if (heldByDate || read_date::countryRuleApplies(world().prefs())) entity().setActive(false);
}

}  // namespace game
