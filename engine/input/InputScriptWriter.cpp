#include "engine/input/InputScriptWriter.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <string>

#include "engine/core/Text.h"

namespace engine {

namespace {

// The shortest text that reads back as the same float.
std::string number(float v) {
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, end);
}

// Refuses what no line of a script can hold: the reader takes a line as UTF-8 text without NUL bytes,
// and a double quote or a line break would end the word or the line early.
std::string_view writable(std::string_view text, const char* what) {
    if (text.find_first_of(std::string_view("\"\n\r\0", 4)) != std::string_view::npos ||
        text::firstInvalidUtf8(text) != std::string_view::npos)
        throw std::invalid_argument(std::string("an input script cannot hold the ") + what + " " + text::quote(text));
    return text;
}

// A word as the reader's tokenizer takes it back: quoted when it is empty or holds a space or a '#'.
std::string word(std::string_view text, const char* what) {
    writable(text, what);
    if (!text.empty() && text.find_first_of(" \t#") == std::string_view::npos) return std::string(text);
    return "\"" + std::string(text) + "\"";
}

}  // namespace

std::ostream& InputScriptWriter::line(std::uint64_t frame) {
    if (frame < lastFrame_)
        throw std::invalid_argument("input script line for frame " + std::to_string(frame) + " after frame " + std::to_string(lastFrame_));
    lastFrame_ = frame;
    return out_ << frame << ' ';
}

void InputScriptWriter::key(std::uint64_t frame, KeyCode key, bool down) {
    if (key == KeyCode::None || key >= KeyCode::Count) throw std::invalid_argument("an input script has no name for this key");
    const char* how = down ? "down" : "up";
    const auto button = static_cast<int>(key) - static_cast<int>(KeyCode::JoystickButton0);
    if (button >= 0 && button < joystickButtonCount)
        line(frame) << "joybutton " << button << ' ' << how << '\n';
    else
        line(frame) << "key " << word(keyName(key), "key") << ' ' << how << '\n';
    held_[static_cast<std::size_t>(key)] = down;
}

void InputScriptWriter::axis(std::uint64_t frame, Name axis, float value) {
    auto it = std::find_if(axes_.begin(), axes_.end(), [&](const auto& a) { return a.first == axis; });
    const float last = it == axes_.end() ? 0.0f : it->second;  // an axis nobody set reads 0
    if (value == last) return;
    // Checked before the frame is written, so a refused name leaves no half line.
    const std::string_view name = writable(axis.str(), "axis name");
    line(frame) << "axis \"" << name << "\" " << number(value) << '\n';
    if (it == axes_.end())
        axes_.emplace_back(axis, value);
    else
        it->second = value;
}

void InputScriptWriter::pointer(std::uint64_t frame, const PointerEvent& e) {
    static constexpr const char* phases[] = {"down", "move", "up"};
    line(frame) << "pointer " << phases[static_cast<int>(e.phase)] << ' ' << number(e.position.x) << ' ' << number(e.position.y);
    if (e.id != 0) out_ << ' ' << e.id;
    out_ << '\n';
}

void InputScriptWriter::click(std::uint64_t frame, std::string_view target) {
    const std::string name = word(target, "entity name");
    line(frame) << "click " << name << '\n';
}

void InputScriptWriter::quit(std::uint64_t frame) { line(frame) << "quit\n"; }

void InputScriptWriter::releaseAll(std::uint64_t frame) {
    for (std::size_t i = 0; i < keyCount; ++i)
        if (held_[i]) keyUp(frame, static_cast<KeyCode>(i));
    for (const auto& [name, value] : axes_)
        if (value != 0) axis(frame, name, 0.0f);
}

void InputScriptWriter::comment(std::string_view text) {
    // A line of the text at a time, made printable: the reader refuses control bytes and broken UTF-8
    // anywhere in a line, comments too, and a path may hold any bytes.
    std::size_t start = 0;
    while (true) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        out_ << "# " << text::printable(text.substr(start, end - start)) << '\n';
        if (end == text.size()) return;
        start = end + 1;
    }
}

}  // namespace engine
