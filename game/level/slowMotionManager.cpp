/*
 * Passes slowMotionFactor to the shared time-scale code when a scene control calls DoSlowMotion by
 * name. The factor multiplies game time: at 0.0001, one real second advances the game by 0.0001 s.
 */
#include "game/level/slowMotionManager.h"

#include "engine/core/Log.h"
#include "engine/data/Reflect.h"
#include "engine/world/World.h"
#include "game/core/GameTimeScale.h"

namespace game {

void slowMotionManager::reflect(engine::TypeBuilder<slowMotionManager>& t) {
    t.field("slowMotionFactor", &slowMotionManager::slowMotionFactor, engine::within(0.0, 100.0))
        .method("DoSlowMotion", &slowMotionManager::DoSlowMotion);
}

void slowMotionManager::DoSlowMotion() {
    engine::log::info("IN HERE TIME MANAGER SCRIPT");
    GameTimeScale::freeze(world(), slowMotionFactor);
}

}  // namespace game
