#include "game/input/Control_Switcher.h"

#include "engine/core/Resets.h"
#include "engine/data/Reflect.h"
#include "engine/world/World.h"
#include "game/core/Names.h"
#include "game/player/PlayerCombat.h"

namespace game {

int Control_Switcher::current_Controles = 1;

namespace {
[[maybe_unused]] const bool registered = engine::resets::add("Control_Switcher", [] { Control_Switcher::current_Controles = 1; });
}  // namespace

void Control_Switcher::reflect(engine::TypeBuilder<Control_Switcher>& t) {
    t.field("CombatBtns", &Control_Switcher::CombatBtns)
        .field("WeaponBtns", &Control_Switcher::WeaponBtns)
        .method("switch_Controles", &Control_Switcher::switch_Controles);
}

// The sword is drawn and put away by the player's combat component itself: a message to the player's entity
// would also reach the animator bridge there, which answers the animation's event of the same name.
void Control_Switcher::switch_Controles() {
    engine::Entity* player = world().findWithTag(tags::Player);
    PlayerCombat* combat = player ? player->getComponent<PlayerCombat>() : nullptr;
    if (current_Controles == 1) {
        if (CombatBtns) CombatBtns->setActive(false);
        if (WeaponBtns) WeaponBtns->setActive(true);
        if (combat) combat->Draw_Sword();
        current_Controles = 2;
    } else if (current_Controles == 2) {
        if (combat) combat->Undraw_Sword();
        if (WeaponBtns) WeaponBtns->setActive(false);
        if (CombatBtns) CombatBtns->setActive(true);
        current_Controles = 1;
    }
}

}  // namespace game
