/*
 * Turns SDL events into engine input in two steps. handle() translates an event when it arrives
 * and queues the result; feed() later empties the queue into the input in arrival order, then sets
 * the joypad axes from the sticks' current positions. While a recording is attached, feed() writes
 * the same actions to it under the frame's index, so script and game see one sequence.
 */
#include "app/sdl/SdlDevices.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Name.h"

namespace app {

using engine::KeyCode;

namespace {

KeyCode keyOf(SDL_Keycode k) {
    // The three ranges rely on KeyCode listing its letters, digits and function keys without gaps
    // in SDL's order: SDLK_c is 2 past SDLK_a, so it becomes the key 2 past A.
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_RETURN: return KeyCode::Return;
        case SDLK_ESCAPE: return KeyCode::Escape;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_RCTRL: return KeyCode::RightControl;
        case SDLK_LALT: return KeyCode::LeftAlt;
        case SDLK_RALT: return KeyCode::RightAlt;
        // handle() drops whatever maps to None.
        default: return KeyCode::None;
    }
}

// The controller's buttons as keys of their own: the bindings say which joypad button each stands for.
KeyCode padKeyOf(Uint8 b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: return KeyCode::PadA;
        case SDL_CONTROLLER_BUTTON_B: return KeyCode::PadB;
        case SDL_CONTROLLER_BUTTON_X: return KeyCode::PadX;
        case SDL_CONTROLLER_BUTTON_Y: return KeyCode::PadY;
        case SDL_CONTROLLER_BUTTON_BACK: return KeyCode::PadBack;
        case SDL_CONTROLLER_BUTTON_GUIDE: return KeyCode::PadGuide;
        case SDL_CONTROLLER_BUTTON_START: return KeyCode::PadStart;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return KeyCode::PadLeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return KeyCode::PadRightStick;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return KeyCode::PadLeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return KeyCode::PadRightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return KeyCode::PadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return KeyCode::PadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return KeyCode::PadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return KeyCode::PadRight;
        default: return KeyCode::None;
    }
}

// Maps a raw axis to -1..1 with a dead zone of 0.2. A raw 6000 is about 0.18 and becomes 0, while
// 7000 stays at about 0.21, so values jump at the zone's edge instead of growing from 0. The clamp
// catches -32768, which divides to slightly below -1.
float stick(Sint16 raw) {
    const float v = static_cast<float>(raw) / 32767.0f;
    return std::abs(v) < 0.2f ? 0.0f : std::clamp(v, -1.0f, 1.0f);  // a resting stick never drifts
}

}  // namespace

SdlDevices::~SdlDevices() {
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
}

void SdlDevices::handle(const SDL_Event& e, SDL_Point window, SDL_Point drawable) {
    // On high-density screens the drawable has more pixels than the window has units: 1920 over
    // 960 scales by 2. A window without size falls back to 1.
    const float sx = window.x > 0 ? static_cast<float>(drawable.x) / static_cast<float>(window.x) : 1.0f;
    const float sy = window.y > 0 ? static_cast<float>(drawable.y) / static_cast<float>(window.y) : 1.0f;
    // SDL counts y down from the top, the engine up from the bottom. With a window 540 high and a
    // drawable of 1080, a mouse y of 100 becomes (540 - 100) * 2 = 880.
    auto mouseAt = [&](int x, int y) { return engine::Vec2{static_cast<float>(x) * sx, static_cast<float>(window.y - y) * sy}; };
    // SDL gives touches as fractions of the window, so they scale straight to the drawable without
    // sx and sy.
    auto fingerAt = [&](float x, float y) {
        return engine::Vec2{x * static_cast<float>(drawable.x), (1.0f - y) * static_cast<float>(drawable.y)};
    };
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat of a held key is no new press.
            if (e.key.repeat) break;
            const bool down = e.type == SDL_KEYDOWN;
            if (const KeyCode k = keyOf(e.key.keysym.sym); k != KeyCode::None) key(k, down);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
            // SDL also reports touches as mouse events under this id. They are skipped because the
            // finger events below already deliver them.
            if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID) break;
            mouseDown_ = true;
            pointer(0, engine::PointerPhase::Down, mouseAt(e.button.x, e.button.y), drawable);
            break;
        case SDL_MOUSEMOTION:
            // Motion counts only during a drag; hovering sends nothing.
            if (mouseDown_ && e.motion.which != SDL_TOUCH_MOUSEID)
                pointer(0, engine::PointerPhase::Move, mouseAt(e.motion.x, e.motion.y), drawable);
            break;
        case SDL_MOUSEBUTTONUP:
            // A release is passed on only after a press that was, so each Up has its Down.
            if (e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
            mouseDown_ = false;
            pointer(0, engine::PointerPhase::Up, mouseAt(e.button.x, e.button.y), drawable);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const auto phase = e.type == SDL_FINGERDOWN ? engine::PointerPhase::Down
                               : e.type == SDL_FINGERUP ? engine::PointerPhase::Up
                                                        : engine::PointerPhase::Move;
            // Id 0 is the mouse's, so fingers are shifted by one: finger 2005 becomes pointer 6.
            pointer(1 + static_cast<int>(e.tfinger.fingerId % 1000), phase, fingerAt(e.tfinger.x, e.tfinger.y), drawable);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
                // The added event carries a device index, but the removed event carries the
                // instance id, so the map is keyed by the latter.
                pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
                engine::log::info(std::string("game controller connected: ") + SDL_GameControllerName(pad));
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (auto it = pads_.find(e.cdevice.which); it != pads_.end()) {
                SDL_GameControllerClose(it->second);
                pads_.erase(it);
                engine::log::info("game controller disconnected");
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (const KeyCode k = padKeyOf(e.cbutton.button); k != KeyCode::None) key(k, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        default: break;
    }
}

void SdlDevices::pointer(int id, engine::PointerPhase phase, engine::Vec2 at, SDL_Point drawable) {
    // The recorded position is independent of the window's size: x 640 in a drawable 1280 wide
    // becomes 960. Each axis scales on its own, and an axis of zero size keeps its value.
    const engine::Vec2 reference{drawable.x > 0 ? at.x * 1920.0f / static_cast<float>(drawable.x) : at.x,
                                 drawable.y > 0 ? at.y * 1080.0f / static_cast<float>(drawable.y) : at.y};
    pending_.push_back({Pending::Kind::Pointer, engine::KeyCode::None, false, {id, phase, at}, reference});
}

void SdlDevices::feed(engine::Input& input, std::uint64_t frameIndex) {
    // The request is cleared as it is read, so it acts once. It goes before the queue, so a press
    // still queued is held afterwards.
    if (std::exchange(releaseAll_, false)) {
        input.releaseAll();
        if (recording_) recording_->releaseAll(frameIndex);
    }
    for (const Pending& p : pending_) {
        if (p.kind == Pending::Kind::Pointer)
            input.addPointerEvent(p.pointer);
        else if (p.down)
            input.pressKey(p.key);
        else
            input.releaseKey(p.key);
        if (!recording_) continue;
        if (p.kind == Pending::Kind::Pointer)
            recording_->pointer(frameIndex, {p.pointer.id, p.pointer.phase, p.reference});
        else if (p.down)
            recording_->keyDown(frameIndex, p.key);
        else
            recording_->keyUp(frameIndex, p.key);
    }
    pending_.clear();
    // The first deflected controller stick; at rest the axes read 0 and the keys bound to them steer.
    float x = 0, y = 0;
    // Sticks are not added up: pads are tried in order of instance id, and the first one outside
    // the dead zone supplies both axes.
    for (const auto& [id, pad] : pads_) {
        const float px = stick(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX));
        // SDL's y axis grows downwards; negated, pushing up gives a positive value.
        const float py = -stick(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY));
        if (px != 0 || py != 0) {
            x = px;
            y = py;
            break;
        }
    }
    static const engine::Name leftRight("Joypad Left-Right"), upDown("Joypad Up-Down");
    // Set on every feed, zeros included, so a released stick returns to rest.
    input.setAxis(leftRight, x);
    input.setAxis(upDown, y);
    if (recording_) {
        recording_->axis(frameIndex, leftRight, x);
        recording_->axis(frameIndex, upDown, y);
    }
}

}  // namespace app
