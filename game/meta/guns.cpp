/*
 * Switches a weapon's locked and unlocked objects by its stored ownership, read at each
 * activation. A purchase made while the component is active therefore shows once it is activated
 * again.
 */
#include "game/meta/guns.h"

#include "engine/data/Reflect.h"
#include "engine/object/Entity.h"
#include "engine/world/World.h"
#include "game/meta/SavedKeys.h"

namespace game {

void guns::reflect(engine::TypeBuilder<guns>& t) {
    t.field("this_weapon_no", &guns::this_weapon_no, engine::atLeast(1))
        .field("locked_obj", &guns::locked_obj)
        .field("unlocked_obj", &guns::unlocked_obj);
}

void guns::onCreate() {
    weapon_string = std::to_string(this_weapon_no);
    keys::weaponUnlocked(world().prefs(), this_weapon_no);
}

void guns::onActivate() {
    // A stored value other than 1 counts as not owned.
    const bool owned = keys::weaponUnlocked(world().prefs(), this_weapon_no) == 1;
    if (locked_obj) locked_obj->setActive(!owned);
    if (unlocked_obj) unlocked_obj->setActive(owned);
}

}  // namespace game
