#pragma once
// The on-screen controls: the joystick that steers, the action buttons, the swap between the combat and
// the weapon button sets, and the tutorial hand that points at a control.
#include <string>

#include "engine/data/Curve.h"
#include "engine/math/Vec.h"
#include "engine/object/Component.h"
#include "engine/ui/PointerHandlers.h"
#include "game/core/UnitTypes.h"

namespace engine {
class Image;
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

class Control_Switcher : public engine::Component {
public:
    engine::Ref<engine::Entity> CombatBtns, WeaponBtns;
    // 1: the combat buttons are shown, 2: the weapon buttons.
    static int current_Controles;

    void switch_Controles();
    static void reflect(engine::TypeBuilder<Control_Switcher>& t);
};

class HandPointer : public engine::Component {
public:
    engine::Ref<engine::Image> sprite;
    float speed = 0.8f;
    float delayBeforeStart = 1.0f;
    std::string sfx;
    engine::Curve alphaCurve;
    bool HandActive = false;
    float t = 0;
    float startTime = 0;

    void ActivateHandPointer();
    void DeActivateHandPointer() { HandActive = false; }

    void onCreate() override;
    void onFrame() override;
    static void reflect(engine::TypeBuilder<HandPointer>& t);
};

}  // namespace game
