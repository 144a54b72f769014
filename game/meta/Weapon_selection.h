#pragma once
// The weapon panel of the main menu: one weapon on show at a time with its name buttons, arrows that wrap,
// its lock display (price and buy, or confirm) and its upgrade bars. It rebuilds its view from the store on
// every opening; buying a weapon selects it.
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/object/Component.h"

namespace engine {
class Entity;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class Weapon_selection : public engine::Component {
public:
    int total_weapons = 6;
    int current_weapon = 0;  // the weapon on show, from 1
    // By weapon number from 1; entry 0 is not used.
    std::vector<engine::Ref<engine::Entity>> guns;       // each weapon's group, holding its lock display
    std::vector<engine::Ref<engine::Entity>> name_btns;  // each weapon's name button
    std::string name_red_image, name_black_image;        // sprites of the selected and the other name buttons
    engine::Ref<engine::Entity> not_enough_coinobj, character_selection_panel;

    void weapon_btn_click(int n);
    void next_weapon_btn_click();
    void prev_weapon_btn_click();
    // The label is the price label of the weapon on show.
    void buy_weapon(engine::Ref<engine::Entity> label);
    void next_pressed(engine::Ref<engine::Entity> button);
    void back_pressed();
    // Every label showing a count, and the clip-size displays, after a purchase.
    void show_total_coins();

    void onActivate() override;
    static void reflect(engine::TypeBuilder<Weapon_selection>& t);

private:
    // Shows the stored selection, or weapon 1 when it is not one of the groups.
    void activate_weapon();
    void show(int n);
    void markName(int n);
    int groupCount() const;
};

}  // namespace game
