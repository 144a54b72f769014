/*
 * Steers by a dragged knob. Touches place the knob and write a unit direction to the InputManager;
 * returnToStartPos says whether the knob is free, and while it is, the frame step eases it back
 * and zeroes the direction. A finger on the knob clears the flag; letting go or
 * PlayerCombat::stop_Moving sets it.
 */
#include "game/input/UIJoystick.h"

#include "engine/data/Reflect.h"
#include "engine/world/World.h"
#include "engine/ui/RectLayout.h"
#include "game/input/InputManager.h"
#include "game/player/PlayerCombat.h"

namespace game {

using engine::Vec2;

void UIJoystick::reflect(engine::TypeBuilder<UIJoystick>& t) {
    t.field("handle", &UIJoystick::handle)
        .field("radius", &UIJoystick::radius, engine::above(0.0))
        .field("autoReturnSpeed", &UIJoystick::autoReturnSpeed, engine::atLeast(0.0))
        .method("StopMoving", &UIJoystick::StopMoving);
}

InputManager* UIJoystick::manager() {
    // The input manager belongs to the level; after a reload the controls find the new one.
    if (!inputmanager) inputmanager = world().findComponent<InputManager>();
    return inputmanager.get();
}

void UIJoystick::onStart() {
    manager();
    returnToStartPos = true;
    parentRect = getComponent<engine::RectLayout>();
    if (handle) handle->entity().setParent(&entity(), false);
}

Vec2 UIJoystick::offsetFor(Vec2 canvasPoint) {
    if (!handle) return {};
    // The layout turns the canvas point into an offset, so the knob moves first and is pulled back
    // if it lies too far out: radius 40 turns (0, 50) into (0, 40).
    handle->setPivotPosition(canvasPoint);
    Vec2 p = handle->anchoredPosition;
    if (p.length() > radius) {
        p = p / p.length() * radius;
        handle->anchoredPosition = p;
    }
    return p;
}

void UIJoystick::steer(Vec2 canvasPoint) {
    const Vec2 p = offsetFor(canvasPoint);
    // Only the direction is kept: a knob at (3, 4) steers by (0.6, 0.8), the same as one at the
    // rim.
    if (InputManager* m = manager()) m->dir = p.normalized();
}

void UIJoystick::onPointerDown(const engine::PointerData& pointer) {
    returnToStartPos = false;
    steer(pointer.position);
}

void UIJoystick::onDrag(const engine::PointerData& pointer) {
    if (PlayerCombat::stop_Moving) {
        StopMoving();
        return;
    }
    // As a touch-down: a finger that stayed on the stick through a stop steers again once it moves.
    onPointerDown(pointer);
}

void UIJoystick::onPointerUp(const engine::PointerData&) { returnToStartPos = true; }

void UIJoystick::onFrame() {
    if (returnToStartPos) {
        if (handle) {
            const Vec2 p = handle->anchoredPosition;
            handle->anchoredPosition = p - p * autoReturnSpeed * world().time().deltaTime();
        }
        if (InputManager* m = manager()) m->dir = {};
    }
    // Comes after the return step, so a held knob loses its direction at once and starts to ease
    // back on the next frame.
    if (PlayerCombat::stop_Moving) StopMoving();
}

void UIJoystick::StopMoving() {
    returnToStartPos = true;
    if (InputManager* m = manager()) m->dir = {};
}

Vec2 UIJoystick::Coordinates() const {
    if (!handle || radius <= 0) return {};
    const Vec2 p = handle->anchoredPosition;
    return p.length() >= radius ? p.normalized() : p / radius;
}

}  // namespace game
