#include "game/level/time_controller.h"

#include "engine/world/World.h"
#include "game/core/Names.h"
#include "game/enemies/GameManager.h"
#include "game/ui/IngameGui.h"

namespace game {

void time_controller::onStart() {
    init_time = world().time().timeSinceLevelLoad();
    if (engine::Entity* gui = world().findWithTag(tags::Ingamegui)) gui_script = gui->getComponent<IngameGui>();
}

void time_controller::onFrame() {
    // The clock stops with the level, and while it is paused or waits behind its start panel.
    if (GameManager::is_game_ended || world().time().timeScale() == 0 || !gui_script) return;
    gui_script->time_remain = init_time;
    gui_script->update_time_gui();
    init_time += world().time().deltaTime();
}

}  // namespace game
