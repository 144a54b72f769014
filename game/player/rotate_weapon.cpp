/*
 * Turns the model once, at start, when game_data reports character 2; for any other character the
 * rotation set in the scene stays.
 */
#include "game/player/rotate_weapon.h"

#include "engine/data/Reflect.h"
#include "engine/math/Quat.h"
#include "engine/object/Entity.h"
#include "game/meta/game_data.h"

namespace game {

void rotate_weapon::reflect(engine::TypeBuilder<rotate_weapon>&) {}

void rotate_weapon::onStart() {
    if (game_data::Instance(world()).ist_character_no() == turned_character)
        entity().transform().setLocalRotation(engine::Quat::euler(2.364f, -2.097f, -110.0f));
}

}  // namespace game
