/*
 * Hands the entity to the world's delayed destruction at start, with the whole seconds of
 * destroy_time as the delay.
 */
#include "game/level/destroy_after.h"

#include "engine/data/Reflect.h"
#include "engine/world/World.h"

namespace game {

void destroy_after::reflect(engine::TypeBuilder<destroy_after>& t) { t.field("destroy_time", &destroy_after::destroy_time, engine::atLeast(0)); }

void destroy_after::onStart() { world().destroyAfter(&entity(), static_cast<float>(destroy_time)); }

}  // namespace game
