/*
 * Switches named screens on and off by their entities and starts the fader after a screen is
 * shown. The list in UIMenus serves ShowMenu, CloseMenu and DisableAllScreens, while
 * continue_pressed and level_selected work on three panels held by separate references, without a
 * fade.
 */
#include "game/meta/UIManager.h"

#include "engine/core/Log.h"
#include "engine/data/Reflect.h"
#include "engine/math/Mathf.h"
#include "engine/world/World.h"
#include "engine/ui/Widgets.h"

namespace game {

void UI_Screen::reflect(engine::TypeBuilder<UI_Screen>& t) {
    t.field("UI_Name", &UI_Screen::UI_Name).field("UI_Gameobject", &UI_Screen::UI_Gameobject);
}

void UIManager::reflect(engine::TypeBuilder<UIManager>& t) {
    // ShowMenu is overloaded, so its address needs the cast below to pick the one-argument form,
    // which also disables the other screens.
    t.field("UI_fader", &UIManager::UI_fader)
        .field("UIMenus", &UIManager::UIMenus)
        .field("main_menu_title", &UIManager::main_menu_title)
        .field("level_selection_panel", &UIManager::level_selection_panel)
        .field("character_selection_panel", &UIManager::character_selection_panel)
        .method("ShowMenu", static_cast<void (UIManager::*)(const std::string&)>(&UIManager::ShowMenu))
        .method("CloseMenu", &UIManager::CloseMenu)
        .method("DisableAllScreens", &UIManager::DisableAllScreens)
        .method("continue_pressed", &UIManager::continue_pressed)
        .method("level_selected", &UIManager::level_selected);
}

void UIManager::onCreate() {
    DisableAllScreens();
    // Only a manager without a parent asks to persist here.
    if (!entity().parent()) entity().persist();
}

void UIManager::DisableAllScreens() {
    for (const UI_Screen& screen : UIMenus) {
        if (screen.UI_Gameobject)
            screen.UI_Gameobject->setActive(false);
        else
            engine::log::warning("Null ref found in UI with name: " + screen.UI_Name);
    }
}

void UIManager::ShowMenu(const std::string& name, bool disableAllScreens) {
    if (disableAllScreens) DisableAllScreens();
    // Found after the other screens are disabled, so an unknown name leaves them all off and logs
    // a warning.
    engine::Entity* shown = nullptr;
    for (const UI_Screen& screen : UIMenus)
        if (screen.UI_Name == name && screen.UI_Gameobject) shown = screen.UI_Gameobject.get();  // the last match wins
    if (shown)
        shown->setActive(true);
    else
        engine::log::warning("no menu found with name: " + name);
    // The fade runs whether or not a menu matched: a wait of 0.3 s, then 1 s from opaque to clear.
    if (UI_fader) {
        UI_fader->entity().setActive(true);
        if (UI_fader->img) UI_fader->Fade(UIFader::FADE::FadeIn, 1.0f, 0.3f);
    }
}

void UIManager::CloseMenu(const std::string& name) {
    // Unlike ShowMenu, this acts on every entry with the name, and an unknown name passes
    // silently.
    for (const UI_Screen& screen : UIMenus)
        if (screen.UI_Name == name && screen.UI_Gameobject) screen.UI_Gameobject->setActive(false);
}

void UIManager::continue_pressed() {
    if (level_selection_panel) level_selection_panel->setActive(true);
    if (main_menu_title) main_menu_title->setActive(false);
}

void UIManager::level_selected() {
    if (character_selection_panel) character_selection_panel->setActive(true);
    if (level_selection_panel) level_selection_panel->setActive(false);
}

}  // namespace game
