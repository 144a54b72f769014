// Input written as a script reads back as the same events, in the same frames and order.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <stdexcept>

#include "engine/input/InputScript.h"
#include "engine/input/InputScriptWriter.h"

namespace {

using engine::InputScript;
using engine::InputScriptWriter;
using engine::KeyCode;
using engine::Name;
using engine::PointerPhase;
using Kind = InputScript::Event::Kind;

// An event as a line of text, so a mismatch shows which field differs.
std::string describe(const InputScript::Event& e) {
    // Only the axis name depends on the kind. The other fields are printed for every event, so a
    // stray value in a field the kind doesn't use shows as a mismatch too.
    std::ostringstream s;
    s << e.frame << " kind " << static_cast<int>(e.kind) << " key " << engine::keyName(e.key) << " axis '"
      << (e.kind == Kind::Axis ? e.axis.str() : "") << "' " << e.value << " pointer " << e.pointer.id << ' '
      << static_cast<int>(e.pointer.phase) << ' ' << e.pointer.position.x << ',' << e.pointer.position.y << " click '" << e.target << "'";
    return s.str();
}

// A script that fails to parse is reported with its text and gives an empty list, so the caller
// can still compare or count without touching a missing script.
std::vector<std::string> readBack(const std::string& text) {
    std::string error;
    const auto script = InputScript::parse(text, error);
    EXPECT_TRUE(script) << error << "\n" << text;
    std::vector<std::string> out;
    if (script)
        for (const auto& e : script->events()) out.push_back(describe(e));
    return out;
}

TEST(InputScriptWriterTest, EveryKindOfEventReadsBackAsWritten) {
    std::ostringstream text;
    InputScriptWriter w(text);
    w.comment("recorded\nseed 7");
    // The second name holds a space and the sign that opens a comment, so it comes back whole only
    // if the writer quotes it.
    const Name across("Joypad Left-Right"), odd("Odd # axis");
    w.keyDown(0, KeyCode::RightArrow);
    w.keyDown(0, KeyCode::LeftShift);  // a name with a space
    w.keyDown(1, KeyCode::Mouse1);
    w.keyDown(1, *engine::joystickButton(19));
    w.axis(2, across, 0.1f);  // a value with no short decimal form
    w.axis(2, odd, -1e-7f);
    w.pointer(3, {0, PointerPhase::Down, {960.25f, 0}});
    w.pointer(3, {7, PointerPhase::Move, {1919.999f, 1080}});
    w.pointer(4, {7, PointerPhase::Up, {-3, 2.5f}});
    w.click(4, "start_btn");
    w.click(4, "Canvas Panel #2");
    w.keyUp(5, KeyCode::RightArrow);
    w.keyUp(5, *engine::joystickButton(19));
    w.quit(9);

    // Built by hand in the order of the calls above, without the writer, so a mistake in writing
    // can't hide in the expectation. The comment has no entry, since it must not become an event.
    std::vector<InputScript::Event> expected;
    auto add = [&](Kind kind, std::uint64_t frame, auto&& fill) {
        // Fields that fill leaves alone stay at their defaults, which is what describe expects of
        // a parsed event that doesn't use them.
        InputScript::Event e{};
        e.kind = kind;
        e.frame = frame;
        fill(e);
        expected.push_back(e);
    };
    auto key = [&](Kind kind, std::uint64_t frame, KeyCode k) { add(kind, frame, [&](auto& e) { e.key = k; }); };
    key(Kind::KeyDown, 0, KeyCode::RightArrow);
    key(Kind::KeyDown, 0, KeyCode::LeftShift);
    key(Kind::KeyDown, 1, KeyCode::Mouse1);
    key(Kind::KeyDown, 1, *engine::joystickButton(19));
    add(Kind::Axis, 2, [&](auto& e) { e.axis = across, e.value = 0.1f; });
    add(Kind::Axis, 2, [&](auto& e) { e.axis = odd, e.value = -1e-7f; });
    add(Kind::Pointer, 3, [&](auto& e) { e.pointer = {0, PointerPhase::Down, {960.25f, 0}}; });
    add(Kind::Pointer, 3, [&](auto& e) { e.pointer = {7, PointerPhase::Move, {1919.999f, 1080}}; });
    add(Kind::Pointer, 4, [&](auto& e) { e.pointer = {7, PointerPhase::Up, {-3, 2.5f}}; });
    add(Kind::Click, 4, [&](auto& e) { e.target = "start_btn"; });
    add(Kind::Click, 4, [&](auto& e) { e.target = "Canvas Panel #2"; });
    key(Kind::KeyUp, 5, KeyCode::RightArrow);
    key(Kind::KeyUp, 5, *engine::joystickButton(19));
    add(Kind::Quit, 9, [](auto&) {});

    std::vector<std::string> want;
    for (const auto& e : expected) want.push_back(describe(e));
    EXPECT_EQ(readBack(text.str()), want) << text.str();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The line break inside the comment has to open a second line with its own sign.
    EXPECT_EQ(text.str().rfind("# recorded\n# seed 7\n", 0), 0u) << text.str();
}

TEST(InputScriptWriterTest, AnAxisCostsALineOnlyWhenItChangesAndReleasingAllLetsGoOfWhatIsHeld) {
    std::ostringstream text;
    InputScriptWriter w(text);
    const Name across("Joypad Left-Right"), upDown("Joypad Up-Down");
    w.axis(0, across, 0);  // at rest already: nothing to say
    w.axis(1, across, 1);
    w.axis(2, across, 1);
    w.axis(2, upDown, -0.5f);
    w.keyDown(3, KeyCode::Z);
    w.keyDown(3, KeyCode::X);
    w.keyUp(4, KeyCode::X);
    // X was let go in frame 4, so only Z is released, followed by both axes, which go to 0. The
    // writer has to remember held keys and last axis values for this, and must count them as
    // released afterwards, or frame 7 would repeat the lines.
    w.releaseAll(6);
    w.releaseAll(7);  // nothing left to let go of
    EXPECT_EQ(text.str(),
              "1 axis \"Joypad Left-Right\" 1\n"
              "2 axis \"Joypad Up-Down\" -0.5\n"
              "3 key z down\n3 key x down\n4 key x up\n"
              "6 key z up\n6 axis \"Joypad Left-Right\" 0\n6 axis \"Joypad Up-Down\" 0\n");
}

TEST(InputScriptWriterTest, WhatAScriptCannotHoldIsRefusedWithoutAHalfLine) {
    // Each call runs after a quit in frame 5. All but the last use that same frame, which is
    // allowed, so only their content can be refused; the last goes back to frame 4. A lone 0xff
    // byte is never valid UTF-8.
    const std::pair<const char*, std::function<void(InputScriptWriter&)>> cases[] = {
        {"a quote in a click target", [](auto& w) { w.click(5, "say \"hi\""); }},
        {"a line break in a click target", [](auto& w) { w.click(5, "two\nlines"); }},
        {"bytes that are not UTF-8", [](auto& w) { w.click(5, "\xff"); }},
        {"a quote in an axis name", [](auto& w) { w.axis(5, Name("a\"b"), 1); }},
        {"no key", [](auto& w) { w.keyDown(5, KeyCode::None); }},
        {"a frame before the last", [](auto& w) { w.quit(4); }},
    };
    for (const auto& [what, write] : cases) {
        std::ostringstream text;
        InputScriptWriter w(text);
        w.quit(5);
        EXPECT_THROW(write(w), std::invalid_argument) << what;
        // The text must be exactly what stood there before the refused call, so the writer has to
        // check everything before it puts out the first character of a line.
        EXPECT_EQ(text.str(), "5 quit\n") << what;
    }
}

TEST(InputScriptWriterTest, ACommentOfAnyBytesStaysAComment) {
    std::ostringstream text;
    InputScriptWriter w(text);
    using namespace std::string_literals;
    // The s suffix keeps the whole length; as a plain C string the text would end at the zero
    // byte. The part after the line break would read as a quit in frame 0 if it weren't marked as
    // a comment too.
    w.comment("path /tmp/\xff\r\0x\n0 quit"s);
    w.keyDown(1, KeyCode::A);
    const std::vector<std::string> events = readBack(text.str());
    // One event means that the quit stayed inside the comment. It must stop the test otherwise,
    // because the next line reads the first entry.
    ASSERT_EQ(events.size(), 1u) << text.str();
    // describe prints the kind as a number, and 0 here is a key going down.
    EXPECT_EQ(events[0].rfind("1 kind 0 key a", 0), 0u) << events[0];
}

}  // namespace
