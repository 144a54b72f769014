#pragma once
// The character panel of the main menu: browses the characters (each a panel group with its lock display,
// and a model on the preview stage), buys a locked one with coins and stores the choice the next level
// plays. It rebuilds its view from the preference store each time it opens.
#include <vector>

#include "engine/core/Handle.h"
#include "engine/object/Component.h"
#include "engine/ui/Canvas.h"

namespace engine {
class Entity;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class characer_selection_env;

class character_selection : public engine::Component {
public:
    int total_characters = 2;
    int current_character = 1;  // the character on show, from 1
    // The panel group of each character by number; entry 0 is not used.
    std::vector<engine::Ref<engine::Entity>> guns;
    engine::Ref<engine::Entity> not_enough_coinobj;
    engine::Ref<engine::Entity> loading_panel, main_menu_panel;
    engine::Ref<characer_selection_env> charac_env;

    void character_btn_click(int i);
    void next_character_btn_click();
    void prev_character_btn_click();
    // The label's text is the price.
    void buy_character(engine::Ref<engine::Entity> priceLabel);
    void next_pressed();
    void back_pressed();
    void make_character_enable();
    void make_character_disable();

    void onActivate() override;
    void onDeactivate() override;
    static void reflect(engine::TypeBuilder<character_selection>& t);

private:
    // The canvas the panel puts on its plane while it shows, and the way it drew before.
    engine::Ref<engine::Canvas> planeCanvas_;
    engine::CanvasRenderMode modeBefore_ = engine::CanvasRenderMode::ScreenSpaceOverlay;

    // Shows the stored selection (entry 1 when it is outside the list) and makes it the one on show.
    void activate_character();
    void show(int n);
};

}  // namespace game
