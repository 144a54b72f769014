/*
 * Turns script text into a list of events sorted by frame and plays them into an Input. load reads
 * the file and passes its text to parse, which stops at the first bad line and returns no partial
 * script. feed then walks the list with next_, which only moves forward, so a script object plays
 * through once.
 */
#include "engine/input/InputScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "engine/core/Text.h"

namespace engine {

namespace {
// Splits a line into words; a word in double quotes may hold spaces.
bool tokenize(std::string_view line, std::vector<std::string>& words, std::string& error) {
    words.clear();
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
            ++i;
            continue;
        }
        // A '#' starts a comment only where a word could start; inside a word it is an ordinary
        // character, so a#b is one word.
        if (line[i] == '#') break;
        if (line[i] == '"') {
            // There are no escapes: the next double quote ends the word, and two quotes in a row
            // give an empty word.
            const std::size_t end = line.find('"', i + 1);
            if (end == std::string_view::npos) {
                error = "unclosed quote";
                return false;
            }
            words.emplace_back(line.substr(i + 1, end - i - 1));
            // No space is required after the closing quote, so "a"b reads as the two words a and
            // b.
            i = end + 1;
            continue;
        }
        std::size_t end = i;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r') ++end;
        words.emplace_back(line.substr(i, end - i));
        i = end;
    }
    return true;
}

template <class T>
bool number(const std::string& word, T& out) {
    // The whole word has to be used up, so 12x is refused rather than read as 12. An empty word or
    // a value out of T's range fails too, as does a minus sign when T is unsigned, which keeps
    // frames from being negative.
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// from_chars accepts inf and nan as floats, so those are turned away here before they reach an
// axis or a position.
bool finiteNumber(const std::string& word, float& out) { return number(word, out) && std::isfinite(out); }
}  // namespace

std::optional<InputScript> InputScript::parse(std::string_view text, std::string& error) {
    InputScript script;
    std::vector<std::string> w;
    std::size_t lineNo = 0;
    std::size_t pos = 0;
    auto fail = [&](const std::string& what) {
        error = "line " + std::to_string(lineNo) + ": " + what;
        return std::nullopt;
    };
    // The <= lets the piece after a last newline through as an empty line, which yields no words
    // and is skipped. For "0 quit\n", 7 characters long, the first pass leaves pos at 7, the
    // second reads an empty line and sets pos to 8, and the loop ends.
    while (pos <= text.size()) {
        const std::size_t end = std::min(text.find('\n', pos), text.size());
        const std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        // Checked before any word is used, so no later message quotes a broken sequence.
        if (const std::size_t bad = text::firstInvalidUtf8(line); bad != std::string_view::npos)
            return fail("byte " + std::to_string(bad + 1) + " of the line is not UTF-8");
        if (const std::size_t nul = line.find('\0'); nul != std::string_view::npos)
            return fail("byte " + std::to_string(nul + 1) + " of the line is a NUL byte (is the file UTF-16?)");
        std::string tokenError;
        if (!tokenize(line, w, tokenError)) return fail(tokenError);
        if (w.empty()) continue;

        // A fresh event for each line, so fields a line does not give keep their defaults, such as
        // pointer id 0.
        Event e{};
        if (!number(w[0], e.frame)) return fail(text::quote(w[0]) + " is not a frame number");
        if (w.size() < 2) return fail("an event needs a kind after the frame");
        const std::string& kind = w[1];
        // Shared by key and joybutton. Any other word for how adds no event and returns false,
        // which the callers turn into an error.
        auto addKey = [&](KeyCode key, const std::string& how) -> bool {
            if (how == "down" || how == "press") {
                e.kind = Event::Kind::KeyDown;
                e.key = key;
                script.events_.push_back(e);
            }
            if (how == "up" || how == "press") {
                Event up = e;
                up.kind = Event::Kind::KeyUp;
                up.key = key;
                // A press on frame 5 becomes a down on 5 and an up on 6, so the key is seen held
                // for a frame. The up is stored at once, possibly ahead of later lines with a
                // lower frame; the sort at the end puts it in place.
                if (how == "press") ++up.frame;
                script.events_.push_back(up);
            }
            return how == "down" || how == "up" || how == "press";
        };

        if (kind == "key") {
            if (w.size() != 4) return fail("expected: <frame> key <name> down|up|press");
            auto key = keyFromName(w[2]);
            if (!key) return fail("unknown key " + text::quote(w[2]));
            if (!addKey(*key, w[3])) return fail("expected down, up or press, not " + text::quote(w[3]));
        } else if (kind == "joybutton") {
            int n = -1;
            if (w.size() != 4 || !number(w[2], n)) return fail("expected: <frame> joybutton <n> down|up|press");
            auto key = joystickButton(n);
            if (!key) return fail("joypad buttons are numbered 0 to 19, not " + text::quote(w[2]));
            if (!addKey(*key, w[3])) return fail("expected down, up or press, not " + text::quote(w[3]));
        } else if (kind == "axis") {
            if (w.size() != 4 || !finiteNumber(w[3], e.value))
                return fail("expected: <frame> axis \"<axis name>\" <value>");
            e.kind = Event::Kind::Axis;
            e.axis = Name(w[2]);
            script.events_.push_back(e);
        } else if (kind == "pointer") {
            // The numbers are parsed straight into e, which is harmless on failure because the
            // event is stored only after the phase has been recognised as well.
            if ((w.size() != 5 && w.size() != 6) || !finiteNumber(w[3], e.pointer.position.x) ||
                !finiteNumber(w[4], e.pointer.position.y) || (w.size() == 6 && (!number(w[5], e.pointer.id) || e.pointer.id < 0)))
                return fail("expected: <frame> pointer down|move|up <x> <y> [<pointer id>]");
            if (w[2] == "down")
                e.pointer.phase = PointerPhase::Down;
            else if (w[2] == "move")
                e.pointer.phase = PointerPhase::Move;
            else if (w[2] == "up")
                e.pointer.phase = PointerPhase::Up;
            else
                return fail("expected down, move or up, not " + text::quote(w[2]));
            e.kind = Event::Kind::Pointer;
            script.events_.push_back(e);
        } else if (kind == "click") {
            if (w.size() != 3) return fail("expected: <frame> click <entity name> (quote a name with spaces)");
            e.kind = Event::Kind::Click;
            e.target = w[2];
            script.events_.push_back(e);
        } else if (kind == "quit") {
            if (w.size() != 2) return fail("expected: <frame> quit");
            e.kind = Event::Kind::Quit;
            script.events_.push_back(e);
        } else {
            return fail("unknown event kind " + text::quote(kind));
        }
    }
    // Has to be stable: events of one frame apply in file order. After a press on frame 5, a later
    // line putting the same key down on frame 6 still follows the generated up, so the key ends
    // held.
    std::stable_sort(script.events_.begin(), script.events_.end(),
                     [](const Event& a, const Event& b) { return a.frame < b.frame; });
    return script;
}

std::optional<InputScript> InputScript::load(const std::string& path, std::string& error) {
    // A folder opens like a file and reads as nothing, which would be an empty script: only a regular
    // file is one, and a read that fails is told apart from the end of the file.
    std::error_code ec;
    // A path that does not exist passes this test, so that fopen fails on it and errno supplies
    // the reason.
    if (std::filesystem::exists(path, ec) && !std::filesystem::is_regular_file(path, ec)) {
        error = "cannot read input script " + path + ": not a regular file";
        return std::nullopt;
    }
    // unique_ptr skips its deleter for a null pointer, so fclose is not called when the open
    // failed.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(path.c_str(), "rb"), std::fclose);
    std::string text;
    if (in) {
        char buffer[4096];
        while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, in.get())) text.append(buffer, n);
    }
    // fread returns 0 both at the end and on an error, and ferror tells them apart. The null test
    // comes first because ferror needs an open stream.
    if (!in || std::ferror(in.get())) {
        error = "cannot read input script " + path + ": " + std::strerror(errno);
        return std::nullopt;
    }
    auto script = parse(text, error);
    if (!script) error = path + ": " + error;
    return script;
}

void InputScript::feed(Input& input, std::uint64_t frameIndex) {
    // Using <= rather than == means events of a frame that was never fed are delivered late, with
    // the next one that is, instead of blocking the list.
    while (next_ < events_.size() && events_[next_].frame <= frameIndex) {
        const Event& e = events_[next_++];
        switch (e.kind) {
            case Event::Kind::KeyDown: input.pressKey(e.key); break;
            case Event::Kind::KeyUp: input.releaseKey(e.key); break;
            case Event::Kind::Axis: input.setAxis(e.axis, e.value); break;
            case Event::Kind::Pointer: {
                // Scaling a copy at feed time leaves events() in reference units and lets a
                // changed pointer scale apply to events not yet fed.
                PointerEvent onScreen = e.pointer;
                onScreen.position = Vec2::scale(onScreen.position, pointerScale_);
                input.addPointerEvent(onScreen);
                break;
            }
            case Event::Kind::Click: input.requestClick(e.target); break;
            case Event::Kind::Quit: input.requestQuit(); break;
        }
    }
}

}  // namespace engine
