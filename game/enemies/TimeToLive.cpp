/*
 * Schedules the destruction once, at start, so a LifeTime changed after that does not move it.
 */
#include "game/enemies/TimeToLive.h"

#include "engine/data/Reflect.h"
#include "engine/world/World.h"

namespace game {

void TimeToLive::reflect(engine::TypeBuilder<TimeToLive>& t) { t.field("LifeTime", &TimeToLive::LifeTime, engine::atLeast(0.0)); }

void TimeToLive::onStart() { world().destroyAfter(&entity(), LifeTime); }

}  // namespace game
