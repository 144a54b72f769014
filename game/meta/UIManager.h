#pragma once
// Named screens of the interface, shown one at a time (or over each other), with a fade-in of the whole
// screen after each change. Persists across scene loads once created.
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/object/Component.h"
#include "game/meta/UIFader.h"

namespace engine {
class Entity;
class Image;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

struct UI_Screen {
    std::string UI_Name;
    engine::Ref<engine::Entity> UI_Gameobject;

    static void reflect(engine::TypeBuilder<UI_Screen>& t);
};

class UIManager : public engine::Component {
public:
    engine::Ref<UIFader> UI_fader;
    std::vector<UI_Screen> UIMenus;
    engine::Ref<engine::Entity> main_menu_title, level_selection_panel, character_selection_panel;

    void ShowMenu(const std::string& name) { ShowMenu(name, true); }
    void ShowMenu(const std::string& name, bool disableAllScreens);
    void CloseMenu(const std::string& name);
    void DisableAllScreens();
    void continue_pressed();
    void level_selected();

    void onCreate() override;
    static void reflect(engine::TypeBuilder<UIManager>& t);
};

}  // namespace game
