/*
 * Shows one of two objects according to the stored ownership of a character. Creation makes sure
 * the key exists, and each activation reads it again, so a purchase made meanwhile appears at the
 * next activation.
 */
#include "game/meta/characters_lock_unlock.h"

#include "engine/data/Reflect.h"
#include "engine/object/Entity.h"
#include "engine/world/World.h"
#include "game/meta/SavedKeys.h"

namespace game {

void characters_lock_unlock::reflect(engine::TypeBuilder<characters_lock_unlock>& t) {
    t.field("this_character_no", &characters_lock_unlock::this_character_no, engine::atLeast(1))
        .field("locked_obj", &characters_lock_unlock::locked_obj)
        .field("unlocked_obj", &characters_lock_unlock::unlocked_obj);
}

void characters_lock_unlock::onCreate() {
    character_string = std::to_string(this_character_no);
    keys::characterUnlocked(world().prefs(), this_character_no);  // created when absent: 1 for the first
}

void characters_lock_unlock::onActivate() {
    // A stored value other than 1 counts as not owned.
    const bool owned = keys::characterUnlocked(world().prefs(), this_character_no) == 1;
    if (locked_obj) locked_obj->setActive(!owned);
    if (unlocked_obj) unlocked_obj->setActive(owned);
}

}  // namespace game
