#pragma once
// Input read from a script, one event per line, times in frames from the start (frame 0 is the first):
//     # comment
//     <frame> key <name> down|up|press        press = down now, up the next frame
//     <frame> axis "<axis name>" <value>
//     <frame> joybutton <n> down|up|press
//     <frame> pointer down|move|up <x> <y> [<id>]
//                                             1920 x 1080 reference coordinates, origin bottom left; the
//                                             id tells touches apart (0, the mouse, when not given)
//     <frame> click <entity name>             press and release that interface entity
//     <frame> quit
// Events of one frame apply in file order.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Input.h"

namespace engine {

class InputScript : public InputSource {
public:
    struct Event {
        enum class Kind { KeyDown, KeyUp, Axis, Pointer, Click, Quit } kind;
        std::uint64_t frame = 0;
        KeyCode key = KeyCode::None;
        Name axis;
        float value = 0;
        PointerEvent pointer;
        std::string target;  // click
    };

    // Nothing, with `error` naming the line and what is wrong, when the text is not a valid script.
    static std::optional<InputScript> parse(std::string_view text, std::string& error);
    static std::optional<InputScript> load(const std::string& path, std::string& error);

    void feed(Input& input, std::uint64_t frameIndex) override;
    // Screen pixels per reference unit, so a script replays the same in a window of any size.
    void setPointerScale(Vec2 scale) { pointerScale_ = scale; }
    const std::vector<Event>& events() const { return events_; }
    std::uint64_t lastFrame() const { return events_.empty() ? 0 : events_.back().frame; }

private:
    std::vector<Event> events_;  // sorted by frame, file order within a frame
    std::size_t next_ = 0;
    Vec2 pointerScale_{1, 1};
};

}  // namespace engine
