#pragma once
// The title screen's continue button: on to level selection.
#include "engine/core/Handle.h"
#include "engine/object/Component.h"

namespace engine {
class Entity;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class main_menu_canvas : public engine::Component {
public:
    engine::Ref<engine::Entity> main_menu_panel, level_selection_panel;

    void continue_main_menu_title_pressed();
    static void reflect(engine::TypeBuilder<main_menu_canvas>& t);
};

}  // namespace game
