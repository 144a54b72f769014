#pragma once
// An on-screen action button: raises its combat action on press and release, holds the defend flag
// while pressed (the defend button) or repeats its action while held (the weapon buttons).
#include "engine/object/Component.h"
#include "engine/ui/PointerHandlers.h"
#include "game/core/UnitTypes.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class UIButton : public engine::Component, public engine::PointerDownHandler, public engine::PointerUpHandler {
public:
    INPUTACTION actionDown = INPUTACTION::NONE;
    INPUTACTION actionUp = INPUTACTION::NONE;
    bool updateEveryFrame = false;  // the defend button
    bool pressed = false;
    bool weapon_bool = false;       // repeats its action every frame while held

    void onPointerDown(const engine::PointerData& pointer) override;
    void onPointerUp(const engine::PointerData& pointer) override;
    void onFrame() override;
    static void reflect(engine::TypeBuilder<UIButton>& t);
};

}  // namespace game
