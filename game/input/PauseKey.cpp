/*
 * Answers a press of the pause key by testing the resume button, then the pause button, and
 * pressing the first that a tap could reach; if neither passes, nothing happens.
 */
#include "game/input/PauseKey.h"

#include "engine/data/Reflect.h"
#include "engine/input/KeyCodec.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/Widgets.h"
#include "engine/world/World.h"
#include "game/input/ControlBindings.h"

namespace game {

PauseKey::PauseKey() : joypadButton(pauseJoypadButton()) {}

void PauseKey::reflect(engine::TypeBuilder<PauseKey>& t) {
    t.field("pauseButton", &PauseKey::pauseButton)
        .field("resumeButton", &PauseKey::resumeButton)
        .field("joypadButton", &PauseKey::joypadButton);
}

bool PauseKey::tappable(const engine::Button& button) const {
    const engine::Entity& e = button.entity();
    if (!e.activeInHierarchy() || !button.interactable) return false;
    const auto* canvas = e.getComponentInParent<engine::Canvas>();
    if (!canvas) return false;
    const engine::Vec2 middle = engine::rectOf(e).center() * canvas->scaleFactor();
    // The hit may be a child of the button, such as its label, so its parents count too.
    for (const engine::Entity* hit = engine::UISystem::of(world()).hitTest(middle); hit; hit = hit->parent())
        if (hit == &e) return true;
    return false;
}

void PauseKey::onFrame() {
    if (!world().input().getKeyDown(joypadButton)) return;
    for (engine::Button* button : {resumeButton.get(), pauseButton.get()})
        if (button && tappable(*button)) {
            // Stops at the first button, so a resume that uncovers the pause button does not pause
            // again at once.
            button->press();
            return;
        }
}

}  // namespace game
