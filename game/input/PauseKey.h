#pragma once
// The pause key of a level: the joypad button the bindings make of Escape and the controller's start
// presses the pause button, or the resume button once the pause panel shows, as a tap on it would. A
// button that is hidden or covered (the start panel, the store, the help over the pause) is not pressed,
// so the key never pauses or resumes what a tap could not.
#include "engine/core/Handle.h"
#include "engine/input/KeyCode.h"
#include "engine/object/Component.h"

namespace engine {
class Button;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class PauseKey : public engine::Component {
public:
    engine::Ref<engine::Button> pauseButton, resumeButton;
    engine::KeyCode joypadButton;

    PauseKey();
    void onFrame() override;
    static void reflect(engine::TypeBuilder<PauseKey>& t);

private:
    // Shown, interactable and the topmost widget at its middle: where a tap would land on it.
    bool tappable(const engine::Button& button) const;
};

}  // namespace game
