#pragma once
// The window's devices as the engine's input: keys, the mouse and touches as pointers, and game
// controllers (hot-plugged, mapped by SDL's database and SDL_GAMECONTROLLERCONFIG): the left stick is
// the two joypad axes and every button is a pad key ("pad a", "pad start"). Only physical keys and buttons
// are reported; what they stand for is the input bindings' business.
#include <SDL2/SDL.h>

#include <map>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/InputScriptWriter.h"

namespace app {

class SdlDevices : public engine::InputSource {
public:
    ~SdlDevices() override;
    // Takes one event; the sizes are the window's (in SDL's coordinates) and the drawable's (pixels).
    void handle(const SDL_Event& e, SDL_Point window, SDL_Point drawable);
    void feed(engine::Input& input, std::uint64_t frameIndex) override;
    // Focus lost: nothing stays held.
    void releaseAll() { releaseAll_ = true; }
    // From now on what is fed is written to `script` too (--record), pointers in reference coordinates.
    void record(engine::InputScriptWriter* script) { recording_ = script; }

private:
    struct Pending {
        enum class Kind { Key, Pointer } kind;
        engine::KeyCode key = engine::KeyCode::None;
        bool down = false;
        engine::PointerEvent pointer;
        engine::Vec2 reference;  // the pointer's position in 1920 x 1080 reference coordinates
    };
    void key(engine::KeyCode k, bool down) { pending_.push_back({Pending::Kind::Key, k, down, {}, {}}); }
    // `at` in the drawable's pixels.
    void pointer(int id, engine::PointerPhase phase, engine::Vec2 at, SDL_Point drawable);

    std::vector<Pending> pending_;
    std::map<SDL_JoystickID, SDL_GameController*> pads_;
    bool mouseDown_ = false;
    bool releaseAll_ = false;
    engine::InputScriptWriter* recording_ = nullptr;
};

}  // namespace app
