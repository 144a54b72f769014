/*
 * Turns presses on a button into combat events and, for the defend button, a hold flag. The
 * pointer handlers record whether it is held; the frame step acts on that.
 */
#include "game/input/UIButton.h"

#include "engine/data/Reflect.h"
#include "game/input/InputManager.h"

namespace game {

void UIButton::reflect(engine::TypeBuilder<UIButton>& t) {
    t.field("actionDown", &UIButton::actionDown)
        .field("actionUp", &UIButton::actionUp)
        .field("updateEveryFrame", &UIButton::updateEveryFrame)
        .field("weapon_bool", &UIButton::weapon_bool);
}

void UIButton::onPointerDown(const engine::PointerData&) {
    pressed = true;
    if (!weapon_bool) InputManager::CombatInputEvent(actionDown);
}

void UIButton::onPointerUp(const engine::PointerData&) {
    pressed = false;
    // Raised for weapon buttons too, and with actionUp left at NONE listeners still get that NONE.
    InputManager::CombatInputEvent(actionUp);
}

void UIButton::onFrame() {
    if (updateEveryFrame) InputManager::OnDefendButtonPress(pressed);
    if (weapon_bool && pressed) InputManager::CombatInputEvent(actionDown);
}

}  // namespace game
