// Input state and scripts; the clocks.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "engine/input/Input.h"
#include "engine/input/InputBindings.h"
#include "engine/input/InputScript.h"
#include "engine/time/Time.h"

namespace {

using engine::Input;
using engine::InputScript;
using engine::KeyCode;
using engine::Name;

// A press or release edge belongs to one frame: getKeyDown and getKeyUp answer true only until the
// next beginFrame(), while getKey stays true until the key is released. Pressing a held key again
// changes neither.
TEST(InputTest, KeysAreHeldPressedAndReleasedPerFrame) {
    Input in;
    in.beginFrame();
    in.pressKey(KeyCode::Space);
    EXPECT_TRUE(in.getKey(KeyCode::Space));
    EXPECT_TRUE(in.getKeyDown(KeyCode::Space));
    in.beginFrame();
    in.pressKey(KeyCode::Space);  // still held: no second press
    EXPECT_TRUE(in.getKey(KeyCode::Space));
    EXPECT_FALSE(in.getKeyDown(KeyCode::Space));
    in.beginFrame();
    in.releaseKey(KeyCode::Space);
    EXPECT_FALSE(in.getKey(KeyCode::Space));
    EXPECT_TRUE(in.getKeyUp(KeyCode::Space));
    // releaseAll() clears axis values as well as held keys, so the 0.5 goes back to 0 and Z is no
    // longer held. An axis that was not set at all also reads 0, so callers need not check that it
    // exists.
    in.setAxis(Name("Joypad Left-Right"), 0.5f);
    in.pressKey(KeyCode::Z);
    in.releaseAll();
    EXPECT_EQ(in.getAxis(Name("Joypad Left-Right")), 0.0f);
    EXPECT_FALSE(in.getKey(KeyCode::Z));
    EXPECT_EQ(in.getAxis(Name("Never Set")), 0.0f);
}

// Frame 2 stands before frame 0 in the text, so the lines of a script need not be sorted by frame:
// feed() applies those of the frame it is given. Text after a # is ignored.
TEST(InputScriptTest, EventsApplyInTheirFramesInFileOrder) {
    std::string error;
    auto script = InputScript::parse(
        "# warm-up\n"
        "2 key right down\n"
        "0 axis \"Joypad Left-Right\" -1\n"
        "3 key right up   # let go\n"
        "3 joybutton 2 press\n"
        "4 pointer down 960 540\n"
        "4 pointer up 970.5 540\n"
        "9 quit\n",
        error);
    ASSERT_TRUE(script) << error;
    Input in;
    std::vector<std::string> seen;
    // beginFrame() has to come before feed(). It ends the edges and pointer events of the last
    // frame, and feed() then adds those of this one; the other way round, the new events would be
    // lost before the checks.
    for (std::uint64_t frame = 0; frame < 10; ++frame) {
        in.beginFrame();
        script->feed(in, frame);
        if (in.getKeyDown(KeyCode::RightArrow)) seen.push_back("right down@" + std::to_string(frame));
        if (in.getKeyUp(KeyCode::RightArrow)) seen.push_back("right up@" + std::to_string(frame));
        if (in.getKeyDown(*engine::joystickButton(2))) seen.push_back("button down@" + std::to_string(frame));
        // A `press` is a down in its own frame and an up in the next, so the one line `3 joybutton
        // 2 press` gives both button down@3 and button up@4.
        if (in.getKeyUp(*engine::joystickButton(2))) seen.push_back("button up@" + std::to_string(frame));
        // The cast drops the fraction, so the pointer up at 970.5 is noted as 970. Both pointer
        // events of frame 4 are kept, not just the last.
        for (const auto& p : in.pointerEvents()) seen.push_back("pointer " + std::to_string(static_cast<int>(p.position.x)) + "@" + std::to_string(frame));
        if (in.quitRequested()) seen.push_back("quit@" + std::to_string(frame));
    }
    // The axis was set once, at frame 0, and still reads -1 nine frames later: unlike edges, axis
    // values carry over from frame to frame.
    EXPECT_EQ(in.getAxis(Name("Joypad Left-Right")), -1.0f);
    // Entries of one frame stand in the order of the checks in the loop, so only the two pointer
    // entries show the order of events within a frame.
    EXPECT_EQ(seen, (std::vector<std::string>{"right down@2", "right up@3", "button down@3", "button up@4",
                                              "pointer 960@4", "pointer 970@4", "quit@9"}));
}

// The whole message is compared, so its wording, the quoted token and the line number are all part
// of what parse() has to keep.
TEST(InputScriptTest, MalformedLinesAreRejectedWithTheirLineNumber) {
    const std::pair<const char*, const char*> cases[] = {
        {"x key a down", "line 1: 'x' is not a frame number"},
        {"\n\n3 key hyperspace down", "line 3: unknown key 'hyperspace'"},
        {"1 key a sideways", "line 1: expected down, up or press, not 'sideways'"},
        {"1 joybutton 25 down", "line 1: joypad buttons are numbered 0 to 19, not '25'"},
        {"1 axis \"Joypad Up-Down\" lots", "line 1: expected: <frame> axis \"<axis name>\" <value>"},
        {"1 axis \"Joypad Up-Down 1", "line 1: unclosed quote"},
        {"1 pointer tap 1 2", "line 1: expected down, move or up, not 'tap'"},
        {"1 pointer down 1", "line 1: expected: <frame> pointer down|move|up <x> <y> [<pointer id>]"},
        {"1 pointer down 1 2 -3", "line 1: expected: <frame> pointer down|move|up <x> <y> [<pointer id>]"},
        {"1 teleport", "line 1: unknown event kind 'teleport'"},
        {"-1 quit", "line 1: '-1' is not a frame number"},
        {"5", "line 1: an event needs a kind after the frame"},
    };
    for (auto [text, message] : cases) {
        std::string error;
        EXPECT_FALSE(InputScript::parse(text, error)) << text;
        EXPECT_EQ(error, message) << text;
    }
}

// Bindings as content gives them: two axes with opposite both-held rules, one without, and a key that
// stands in for a joypad button.
constexpr const char* bindingsAsset = R"({"type": "InputBindings", "fields": {
  "axes": [
    {"axis": "Across", "positive": ["right", "d"], "negative": ["left", "a"], "bothHeld": "positive"},
    {"axis": "Upward", "positive": ["up"], "negative": ["down"], "bothHeld": "negative"},
    {"axis": "Even", "positive": ["e"], "negative": ["q"]}
  ],
  "buttons": [{"key": "z", "button": "joystick button 2"}]
}})";

class InputBindingsTest : public testing::Test {
protected:
    void SetUp() override {
        // The asset must be in place before load() looks for it. If load() gives null, the last
        // log line becomes the assertion's message, and the test for an empty log keeps back() off
        // an empty list.
        resources.addAsset("InputBindings", bindingsAsset);
        const engine::InputBindings* bindings = engine::InputBindings::load(resources);
        ASSERT_TRUE(bindings) << (log.lines().empty() ? "" : log.lines().back().text);
        in.setBindings(*bindings);
    }
    // Runs the script's frames from `first` to `last`, checking `each` after every one.
    void play(const std::string& text, std::uint64_t first, std::uint64_t last, const std::function<void(std::uint64_t)>& each) {
        std::string error;
        auto script = InputScript::parse(text, error);
        // A failed ASSERT leaves only this helper, not the test that called it. Both ends of the
        // range are played, so 0 to 4 is five frames.
        ASSERT_TRUE(script) << error;
        for (std::uint64_t frame = first; frame <= last; ++frame) {
            in.beginFrame();
            script->feed(in, frame);
            each(frame);
        }
    }
    float across() const { return in.getAxis(Name("Across")); }

    // Members are built in this order and destroyed in reverse, so the capture is there before the
    // resources and the input, and outlives both.
    engine::LogCapture log;
    engine::Resources resources;
    Input in;
};

// Traced by frame: 1, the held key gives 1; 2, the stick's -0.5 wins over the key; 3, the stick is
// back at 0 and the held key counts again; 4, the key is up and the axis reads 0.
TEST_F(InputBindingsTest, AScriptsKeysDriveTheBoundAxisAndADeflectedStickWins) {
    std::vector<float> seen;
    play("1 key right down\n2 axis \"Across\" -0.5\n3 axis \"Across\" 0\n4 key right up\n", 0, 4,
         [&](std::uint64_t) { seen.push_back(across()); });
    EXPECT_EQ(seen, (std::vector<float>{0, 1, -0.5f, 1, 0}));
    // play() ended on frame 4 with no further beginFrame(), so the edge of that frame can still be
    // read here.
    EXPECT_TRUE(in.getKeyUp(KeyCode::RightArrow)) << "the key itself is still reported";
    EXPECT_EQ(in.getAxis(Name("Unbound")), 0.0f);
}

TEST_F(InputBindingsTest, WithBothDirectionsHeldTheTableSaysWhichWins) {
    struct Case {
        std::vector<KeyCode> held;
        const char* axis;
        float value;
    };
    const Case cases[] = {
        {{KeyCode::LeftArrow, KeyCode::RightArrow}, "Across", 1},  // right wins over left
        {{KeyCode::A, KeyCode::RightArrow}, "Across", 1},          // whichever key of each direction
        {{KeyCode::A, KeyCode::LeftArrow}, "Across", -1},
        {{KeyCode::UpArrow, KeyCode::DownArrow}, "Upward", -1},    // down wins over up
        {{KeyCode::UpArrow}, "Upward", 1},
        {{KeyCode::E, KeyCode::Q}, "Even", 0},                     // no rule: they cancel
    };
    for (const Case& c : cases) {
        // Without this, keys of an earlier case would still be held and change the result. No
        // beginFrame() is needed, as the axis depends on what is held and not on edges.
        in.releaseAll();
        for (KeyCode k : c.held) in.pressKey(k);
        EXPECT_EQ(in.getAxis(Name(c.axis)), c.value) << c.axis << " with " << c.held.size() << " keys";
    }
}

// The table binds z to joystick button 2. At frame 5 the button gets a second holder and reports
// no new press; at 6 z lets go but the button itself still holds, so the release comes only at 7.
TEST_F(InputBindingsTest, ABoundKeyAndTheButtonItselfAreOneButton) {
    const KeyCode button = *engine::joystickButton(2);
    std::vector<std::string> seen;
    play("1 key z press\n"                     // down at 1, up at 2
         "4 key z down\n5 joybutton 2 down\n"  // two holders: one press, and no release while either holds
         "6 key z up\n7 joybutton 2 up\n",
         0, 8, [&](std::uint64_t frame) {
             const std::string at = "@" + std::to_string(frame);
             if (in.getKeyDown(button)) seen.push_back("down" + at);
             if (in.getKeyUp(button)) seen.push_back("up" + at);
             if (in.getKey(button)) seen.push_back("held" + at);
         });
    // The frame of a release reports `up` without `held`, as frames 2 and 7 show.
    EXPECT_EQ(seen, (std::vector<std::string>{"down@1", "held@1", "up@2", "down@4", "held@4", "held@5", "held@6", "up@7"}));
}

// One unknown key name makes load() refuse the whole table. The log line has to carry both the
// name and the list it stands in, so that content can be corrected from the log alone.
TEST(InputBindingsContentTest, AnUnknownKeyNameIsRefusedWithItsPlace) {
    engine::LogCapture log;
    engine::Resources resources;
    resources.addAsset("InputBindings", R"({"type": "InputBindings", "fields": {"buttons": [{"key": "hyperspace", "button": "joystick button 1"}]}})");
    EXPECT_EQ(engine::InputBindings::load(resources), nullptr);
    ASSERT_FALSE(log.lines().empty());
    const std::string& line = log.lines().back().text;
    EXPECT_NE(line.find("unknown key 'hyperspace'"), std::string::npos) << line;
    EXPECT_NE(line.find("buttons"), std::string::npos) << line;
}

TEST(TimeTest, FiftyPhysicsStepsPerSecondOfGameTimeWhateverTheFrameRate) {
    for (double dt : {1.0 / 30, 1.0 / 60, 1.0 / 144, 0.1, 0.02, 0.0333}) {
        engine::Time t;
        // Rounding keeps a quotient that lands just below a whole number from losing a frame: 4.0
        // / (1.0 / 30) is 120 frames, and 4.0 / 0.0333, about 120.12, is 120 too.
        const int frames = static_cast<int>(std::llround(4.0 / dt));
        for (int f = 0; f < frames; ++f) {
            t.beginFrame(dt);
            // This is a loop because one frame can owe several steps: 0.1 s holds five steps of
            // 0.02 s, while a frame of 1/144 s often owes none.
            while (t.physicsStepDue()) {
                t.beginPhysicsStep();
                t.endPhysicsStep();
            }
        }
        // About 200 steps are due in four seconds. Time short of a full step waits for a later
        // frame, hence the tolerance of one step.
        EXPECT_NEAR(static_cast<double>(t.physicsStepCount()), t.timeAsDouble() * 50, 1.0) << dt;
    }
}

TEST(TimeTest, ScaledAndRealClocks) {
    engine::Time t;
    t.setTimeScale(0.5f);
    t.beginFrame(0.1);
    EXPECT_FLOAT_EQ(t.deltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(t.unscaledDeltaTime(), 0.1f);
    EXPECT_FLOAT_EQ(t.realtimeSinceStartup(), 0.1f);
    t.setTimeScale(1);
    // The limit holds for game time only. The real clock takes the full stall: 0.1 + 2.0 = 2.1.
    t.beginFrame(2.0);  // a stall: game time moves by at most the maximum frame time
    EXPECT_NEAR(t.deltaTime(), 1.0f / 3.0f, 1e-6);
    EXPECT_FLOAT_EQ(t.realtimeSinceStartup(), 2.1f);
    engine::LogCapture log;
    // Both values are refused with a log line each, and the scale stays at the 1 set before.
    t.setTimeScale(-1);
    t.setTimeScale(std::nanf(""));
    EXPECT_EQ(t.timeScale(), 1.0f);
    EXPECT_EQ(log.count("time scale must be a finite value of 0 or more"), 2u);
    t.setFixedDeltaTime(0);
    EXPECT_EQ(t.fixedDeltaTime(), 0.02f);
    // Between begin and end of a step deltaTime() gives the fixed 0.02 instead of the frame's 1/3.
    // A step is not a frame, so frameCount() stays at the two beginFrame() calls.
    t.beginPhysicsStep();
    EXPECT_EQ(t.deltaTime(), t.fixedDeltaTime());  // inside a physics step
    t.endPhysicsStep();
    EXPECT_EQ(t.frameCount(), 2u);
}

}  // namespace
