/*
 * Moves from the title to level selection when its button handler runs: the selection panel goes
 * on first, then the main panel goes off, and a reference that is unset is skipped.
 */
#include "game/meta/main_menu_canvas.h"

#include "engine/data/Reflect.h"
#include "engine/object/Entity.h"

namespace game {

void main_menu_canvas::reflect(engine::TypeBuilder<main_menu_canvas>& t) {
    t.field("main_menu_panel", &main_menu_canvas::main_menu_panel)
        .field("level_selection_panel", &main_menu_canvas::level_selection_panel)
        .method("continue_main_menu_title_pressed", &main_menu_canvas::continue_main_menu_title_pressed);
}

void main_menu_canvas::continue_main_menu_title_pressed() {
    if (level_selection_panel) level_selection_panel->setActive(true);
    if (main_menu_panel) main_menu_panel->setActive(false);
}

}  // namespace game
