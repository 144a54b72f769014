#pragma once
// Writes input as it happens in the format InputScript reads, so a played run can be replayed: one line
// an event, each one as the source gave it. It keeps track of what it has written, so that letting go of
// everything (focus lost) becomes the key ups and axis zeros that replay it, and a source that reports
// an axis every frame costs a line only when the value changes.
#include <bitset>
#include <cstdint>
#include <ostream>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Name.h"
#include "engine/input/Input.h"

namespace engine {

class InputScriptWriter {
public:
    explicit InputScriptWriter(std::ostream& out) : out_(out) {}

    // Frames never go back: the reader sorts by frame, so a late line would move ahead of the ones
    // before it. A name the format cannot hold (a double quote or a line break in it) and KeyCode::None
    // are refused with std::invalid_argument, as is a frame before the last one written.
    void keyDown(std::uint64_t frame, KeyCode key) { this->key(frame, key, true); }
    void keyUp(std::uint64_t frame, KeyCode key) { this->key(frame, key, false); }
    void axis(std::uint64_t frame, Name axis, float value);
    // The position in 1920 x 1080 reference coordinates; the pointer's id is written unless it is 0.
    void pointer(std::uint64_t frame, const PointerEvent& e);
    void click(std::uint64_t frame, std::string_view target);
    void quit(std::uint64_t frame);
    // Ups for every key held and a 0 for every axis away from it, as Input::releaseAll does.
    void releaseAll(std::uint64_t frame);
    // Every line of the text as a comment line of its own.
    void comment(std::string_view text);

private:
    static constexpr std::size_t keyCount = static_cast<std::size_t>(KeyCode::Count);
    void key(std::uint64_t frame, KeyCode key, bool down);
    // Starts an event line: checks the frame and writes it.
    std::ostream& line(std::uint64_t frame);

    std::ostream& out_;
    std::uint64_t lastFrame_ = 0;
    std::bitset<keyCount> held_;
    std::vector<std::pair<Name, float>> axes_;  // in the order first written, so a release reads the same every time
};

}  // namespace engine
