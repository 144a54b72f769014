/*
 * Sends the click message to the main camera's entity; without a main camera the press stays
 * silent.
 */
#include "game/meta/MenuClick.h"

#include "engine/object/Entity.h"
#include "engine/render/Camera.h"
#include "game/core/Names.h"

namespace game {

void menuClick(engine::World& world) {
    if (engine::Camera* camera = engine::Camera::main(world)) camera->entity().sendMessage(menu_messages::Click);
}

}  // namespace game
