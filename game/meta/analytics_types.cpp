/*
 * Registers the level analytics, rating and sharing components with the engine, each under a
 * string equal to its class name, so a renamed class does not change its registered name by
 * itself.
 */
#include "game/meta/analytics_types.h"

#include "engine/data/Reflect.h"
#include "game/meta/Share.h"
#include "game/meta/level_analytics.h"
#include "game/meta/rate_us_check.h"

namespace game {

void registerAnalyticsTypes() {
    engine::registerComponent<level_Start_analytics>("level_Start_analytics");
    engine::registerComponent<level_complete_analytics>("level_complete_analytics");
    engine::registerComponent<level_fail_analytics>("level_fail_analytics");
    engine::registerComponent<rate_us_check>("rate_us_check");
    engine::registerComponent<Share>("Share");
}

}  // namespace game
