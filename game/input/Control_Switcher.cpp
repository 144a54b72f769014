#include "game/input/Control_Switcher.h"

#include "engine/core/Resets.h"
#include "engine/data/Reflect.h"
#include "engine/object/World.h"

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

void Control_Switcher::switch_Controles() {
    engine::Entity* player = world().findWithTag(engine::Name("Player"));
    if (current_Controles == 1) {
        if (CombatBtns) CombatBtns->setActive(false);
        if (WeaponBtns) WeaponBtns->setActive(true);
        if (player) player->sendMessage(engine::Name("Draw_Sword"));
        current_Controles = 2;
    } else if (current_Controles == 2) {
        if (player) player->sendMessage(engine::Name("Undraw_Sword"));
        if (WeaponBtns) WeaponBtns->setActive(false);
        if (CombatBtns) CombatBtns->setActive(true);
        current_Controles = 1;
    }
}

}  // namespace game
