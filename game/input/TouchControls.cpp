/*
 * Carries touches to the rest of the game. The joystick turns a finger's position into a direction
 * it writes to the level's InputManager, and zeroes that direction while the knob is free or
 * PlayerCombat::stop_Moving is set. The buttons raise combat actions and the defend hold through
 * InputManager's static functions. The switcher swaps two button sets and messages the player's
 * entity, keeping the current set in a process-wide number. The hand fades a sprite in timed
 * cycles.
 */
#include "game/input/TouchControls.h"

#include "engine/core/Resets.h"
#include "engine/data/Reflect.h"
#include "engine/object/World.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Widgets.h"
#include "game/audio/GlobalAudioPlayer.h"
#include "game/input/InputManager.h"
#include "game/player/PlayerCombat.h"

namespace game {

using engine::Vec2;

// ---- UIJoystick ----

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

// Moves the knob to the point first and reads the offset back from its layout, which does the
// conversion. With radius 40 an offset of (60, 80), length 100, is cut to (24, 32) and written
// back.
Vec2 UIJoystick::offsetFor(Vec2 canvasPoint) {
    if (!handle) return {};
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
    if (InputManager* m = manager()) m->dir = p.normalized();
}

void UIJoystick::onPointerDown(const engine::PointerData& pointer) {
    returnToStartPos = false;
    steer(pointer.position);
}

void UIJoystick::onDrag(const engine::PointerData& pointer) {
    if (!PlayerCombat::stop_Moving) {
        steer(pointer.position);
        return;
    }
    StopMoving();
}

void UIJoystick::onPointerUp(const engine::PointerData&) { returnToStartPos = true; }

void UIJoystick::onFrame() {
    if (returnToStartPos) {
        if (handle) {
            const Vec2 p = handle->anchoredPosition;
            // Each frame takes off a share of what is left: at speed 8 and a 0.02 second frame
            // that is 16%, so an offset of 40 becomes 33.6.
            handle->anchoredPosition = p - p * autoReturnSpeed * world().time().deltaTime();
        }
        if (InputManager* m = manager()) m->dir = {};
    }
    // Rooting wins over a finger still on the knob.
    if (PlayerCombat::stop_Moving) StopMoving();
}

void UIJoystick::StopMoving() {
    returnToStartPos = true;
    if (InputManager* m = manager()) m->dir = {};
}

// Scaled to the radius, unlike the direction steer writes: at radius 40 a knob at (20, 0) gives
// (0.5, 0). The radius check also guards the division.
Vec2 UIJoystick::Coordinates() const {
    if (!handle || radius <= 0) return {};
    const Vec2 p = handle->anchoredPosition;
    return p.length() >= radius ? p.normalized() : p / radius;
}

// ---- UIButton ----

void UIButton::reflect(engine::TypeBuilder<UIButton>& t) {
    t.field("actionDown", &UIButton::actionDown)
        .field("actionUp", &UIButton::actionUp)
        .field("updateEveryFrame", &UIButton::updateEveryFrame)
        .field("weapon_bool", &UIButton::weapon_bool);
}

void UIButton::onPointerDown(const engine::PointerData&) {
    pressed = true;
    // A weapon button leaves the press to the frame step, which raises the action while held;
    // raising it here too would send it once more.
    if (!weapon_bool) InputManager::CombatInputEvent(actionDown);
}

void UIButton::onPointerUp(const engine::PointerData&) {
    pressed = false;
    InputManager::CombatInputEvent(actionUp);
}

void UIButton::onFrame() {
    // Writes the button's half of the defend flag every frame, released or not; buttons without
    // updateEveryFrame leave it alone.
    if (updateEveryFrame) InputManager::OnDefendButtonPress(pressed);
    if (weapon_bool && pressed) InputManager::CombatInputEvent(actionDown);
}

// ---- Control_Switcher ----

int Control_Switcher::current_Controles = 1;

namespace {
[[maybe_unused]] const bool registered = engine::resets::add("Control_Switcher", [] { Control_Switcher::current_Controles = 1; });
}  // namespace

void Control_Switcher::reflect(engine::TypeBuilder<Control_Switcher>& t) {
    t.field("CombatBtns", &Control_Switcher::CombatBtns)
        .field("WeaponBtns", &Control_Switcher::WeaponBtns)
        .method("switch_Controles", &Control_Switcher::switch_Controles);
}

void Control_Switcher::switch_Controles() {
    // The button sets and the number switch even when no player is found; only the message is left
    // out. A number other than 1 or 2 changes nothing.
    engine::Entity* player = world().findWithTag(engine::Name("Player"));
    if (current_Controles == 1) {
        if (CombatBtns) CombatBtns->setActive(false);
        if (WeaponBtns) WeaponBtns->setActive(true);
        if (player) player->sendMessage(engine::Name("Draw_Sword"));
        current_Controles = 2;
    } else if (current_Controles == 2) {
        if (player) player->sendMessage(engine::Name("Undraw_Sword"));
        if (WeaponBtns) WeaponBtns->setActive(false);
        if (CombatBtns) CombatBtns->setActive(true);
        current_Controles = 1;
    }
}

// ---- HandPointer ----

void HandPointer::reflect(engine::TypeBuilder<HandPointer>& t) {
    t.field("sprite", &HandPointer::sprite)
        .field("speed", &HandPointer::speed, engine::atLeast(0.0))
        .field("delayBeforeStart", &HandPointer::delayBeforeStart, engine::atLeast(0.0))
        .field("sfx", &HandPointer::sfx)
        .field("alphaCurve", &HandPointer::alphaCurve)
        .method("ActivateHandPointer", &HandPointer::ActivateHandPointer)
        .method("DeActivateHandPointer", &HandPointer::DeActivateHandPointer);
}

void HandPointer::onCreate() {
    if (sprite) sprite->setEnabled(false);
}

void HandPointer::ActivateHandPointer() {
    HandActive = true;
    startTime = world().time().time() + delayBeforeStart;
}

void HandPointer::onFrame() {
    const float now = world().time().time();
    // Shown before it advances, so a cycle's first visible frame reads the curve at 0.
    if (t > 0 && now > startTime) {
        if (sprite) {
            sprite->setEnabled(true);
            sprite->color = {1, 1, 1, alphaCurve.evaluate(1 - t)};
        }
        t -= world().time().deltaTime() * speed;
    } else if (sprite) {
        sprite->setEnabled(false);
    }
    // A fade under way finishes after deactivation; only a new cycle needs HandActive.
    if (HandActive && t <= 0 && now > startTime) {
        t = 1;
        if (!sfx.empty()) GlobalAudioPlayer::PlaySFX(sfx);
    }
}

}  // namespace game
