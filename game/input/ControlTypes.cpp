/*
 * Registers two components with the engine's reflection, each under the same name as its class.
 */
#include "game/input/ControlTypes.h"

#include "engine/data/Reflect.h"
#include "game/input/PauseKey.h"
#include "game/ui/ControlsPage.h"

namespace game {

void registerControlTypes() {
    engine::registerComponent<PauseKey>("PauseKey");
    engine::registerComponent<ControlsPage>("ControlsPage");
}

}  // namespace game
