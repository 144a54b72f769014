#pragma once
// The swap between the combat and the weapon button sets, which also draws and sheathes the sword.
#include "engine/object/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class Control_Switcher : public engine::Component {
public:
    engine::Ref<engine::Entity> CombatBtns, WeaponBtns;
    // 1: the combat buttons are shown, 2: the weapon buttons.
    static int current_Controles;

    void switch_Controles();
    static void reflect(engine::TypeBuilder<Control_Switcher>& t);
};

}  // namespace game
