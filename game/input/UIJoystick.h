#pragma once
// The on-screen joystick: a knob dragged within a radius steers the input manager's direction, and
// springs back when let go or when the player is rooted.
#include "engine/math/Vec.h"
#include "engine/object/Component.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {
class RectLayout;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class InputManager;

class UIJoystick : public engine::Component,
                   public engine::PointerDownHandler,
                   public engine::DragHandler,
                   public engine::PointerUpHandler {
public:
    engine::Ref<engine::RectLayout> handle;
    float radius = 40;
    float autoReturnSpeed = 8;
    bool returnToStartPos = false;
    engine::Ref<engine::RectLayout> parentRect;
    engine::Ref<InputManager> inputmanager;

    // Where the knob ends up for a touch at this canvas point, clamped to the radius.
    engine::Vec2 offsetFor(engine::Vec2 canvasPoint);
    void StopMoving();
    engine::Vec2 Coordinates() const;

    void onPointerDown(const engine::PointerData& pointer) override;
    void onDrag(const engine::PointerData& pointer) override;
    void onPointerUp(const engine::PointerData& pointer) override;
    void onStart() override;
    void onFrame() override;
    static void reflect(engine::TypeBuilder<UIJoystick>& t);

private:
    InputManager* manager();
    void steer(engine::Vec2 canvasPoint);
};

}  // namespace game
