// Headless runs of the level scene, driven by input scripts and read back from the report.
#include <string>

#include "RunVextral.h"

namespace {

using nlohmann::json;

// The on-screen joystick's centre, in reference coordinates.
constexpr const char* stickDown = "2 pointer down 260 260\n";

class LevelRunTest : public testing_support::RunnerFixture {
protected:
    json level(int frames, const std::string& script) { return run("--scene 1 --no-waves --frames " + std::to_string(frames), script); }
    static float x(const json& r) { return r["player"]["position"][0].get<float>(); }
    static float y(const json& r) { return r["player"]["position"][1].get<float>(); }
    static std::string state(const json& r) { return r["player"]["state"].get<std::string>(); }
};

TEST_F(LevelRunTest, BeforeStartTheGameStandsStill) {
    const json r = level(60, "0 axis \"Joypad Left-Right\" 1\n20 pointer down 260 260\n21 pointer move 400 260\n");
    EXPECT_EQ(r["timeScale"], 0.0);
    EXPECT_EQ(r["time"], 0.0);
    EXPECT_EQ(r["physicsSteps"], 0);
    EXPECT_NEAR(x(r), 0.0f, 1e-4);
    EXPECT_EQ(r["prefs"]["info"], 1);
}

TEST_F(LevelRunTest, HoldingTheStickOrThePadRightForASecondWalksScreenRight) {
    struct Case {
        const char* what;
        std::string hold, release;
    };
    for (const Case& c : {Case{"stick", std::string(stickDown) + "3 pointer move 420 260\n", "63 pointer up 420 260\n"},
                          Case{"pad", "3 axis \"Joypad Left-Right\" 1\n", "63 axis \"Joypad Left-Right\" 0\n"}}) {
        const std::string script = "0 click start_btn\n" + c.hold + c.release;
        const json walking = level(63, script);
        EXPECT_NEAR(x(walking), -3.0f, 0.2f) << c.what << ": about -walkSpeed in one second";
        EXPECT_EQ(walking["player"]["facing"], "Right") << c.what;
        EXPECT_EQ(state(walking), "WALK") << c.what;
        // Frame 63 releases; by the end of frame 64 the unit is idle, and the step of frame 65 applies
        // the stop that frame 64 asked for.
        const json released = level(65, script);
        const json stopped = level(66, script);
        const json later = level(90, script);
        EXPECT_EQ(state(released), "IDLE") << c.what;
        EXPECT_NEAR(x(later), x(stopped), 1e-3) << c.what << ": nothing moves after the release";
        EXPECT_EQ(later["timeScale"], 1.0) << c.what;
    }
}

TEST_F(LevelRunTest, AJumpRisesLandsAndRecoversAndASecondJumpInTheAirIsIgnored) {
    const std::string script = "0 click start_btn\n10 joybutton 0 press\n30 joybutton 0 press\n";
    const json rising = level(25, script);
    EXPECT_EQ(state(rising), "JUMPING");
    EXPECT_GT(y(rising), 0.8f);
    int landedAt = 0;
    for (int f = 50; f <= 90 && !landedAt; f += 2)
        if (state(level(f, script)) == "LAND") landedAt = f;
    ASSERT_GT(landedAt, 0) << "the jump passes through LAND";
    const json recovered = level(landedAt + 8, script);
    EXPECT_EQ(state(recovered), "IDLE") << "idle once landRecoveryTime (0.1 s) has passed";
    EXPECT_NEAR(y(recovered), 0.0f, 0.02f);
    const json muchLater = level(landedAt + 60, script);
    EXPECT_NEAR(y(muchLater), 0.0f, 0.02f) << "the second press came in the air and did nothing";
}

// The camera follows the walk, so its view no longer ends it: the wall does.
TEST_F(LevelRunTest, ACrateAndTheWallStopTheWalk) {
    // Up to the back of the arena, then left into the crate that stands there, off the fighting line.
    const json atCrate = level(330, std::string("0 click start_btn\n") + stickDown + "3 pointer move 260 420\n200 pointer move 100 260\n");
    EXPECT_EQ(atCrate["player"]["facing"], "Left");
    EXPECT_LT(atCrate["player"]["position"][2].get<float>(), -3.0f) << "walked up to the crate's depth";
    EXPECT_GT(x(atCrate), 2.0f);
    EXPECT_LT(x(atCrate), 3.0f) << "stopped in front of the crate at x = 3.5";
    const json atWall = level(420, std::string("0 click start_btn\n") + stickDown + "3 pointer move 420 260\n");
    EXPECT_LT(x(atWall), -12.5f);
    EXPECT_GT(x(atWall), -13.5f) << "stopped in front of the wall's inner face at -13.5";
    const json stillAtWall = level(480, std::string("0 click start_btn\n") + stickDown + "3 pointer move 420 260\n");
    EXPECT_NEAR(x(stillAtWall), x(atWall), 1e-3);
}

TEST_F(LevelRunTest, AFreshDataFolderHoldsTheFirstRunValuesAndASecondRunChangesNone) {
    const json first = run("--scene preloading --frames 5");
    const json expected = {{"level_start_count", 1},         {"consent", -1},         {"which_country", ""},
                           {"fake_loading_time_factor", 6.0}, {"total_coins", 10},     {"level_end_total_fps", 30.0},
                           {"sen_value", 0.5},              {"air_strike_count", 2}, {"medic_pack_count", 2},
                           {"rocket_count", 15},            {"rate_us_pressed", 0},  {"yes_no_rate_us", -1},
                           {"levels_unlocked", 1},          {"music_value", 1.0},    {"sound_value", 1.0},
                           {"dev_rel", 1}};  // the release gate's date is long past, so it opened for good
    EXPECT_EQ(first["prefs"], expected);
    const json second = run("--scene preloading --frames 5");
    EXPECT_EQ(second["prefs"], expected);
}

// A run that starts in a level gets the first-run values before the level plays: its effects and music
// are not silent for want of a volume.
TEST_F(LevelRunTest, ALevelStartedOnAFreshDataFolderPlaysWithTheFirstRunValues) {
    const json r = run("--scene 1 --frames 5");
    EXPECT_EQ(r["prefs"]["sound_value"], 1.0);
    EXPECT_EQ(r["prefs"]["music_value"], 1.0);
    EXPECT_EQ(r["prefs"]["total_coins"], 10);
    EXPECT_EQ(r["prefs"]["levels_unlocked"], 1);
}

TEST_F(LevelRunTest, FiftyPhysicsStepsASecondWhateverTheFrameRate) {
    for (const char* dt : {"0.0166666667", "0.033333333", "0.1"}) {
        const json r = run(std::string("--scene 1 --no-waves --seconds 20 --dt ") + dt, "0 click start_btn\n");
        const double steps = r["physicsSteps"].get<double>();
        EXPECT_NEAR(steps / r["time"].get<double>(), 50.0, 0.5) << dt;
    }
}

TEST_F(LevelRunTest, TheSameSeedAndScriptGiveTheSameReport) {
    const std::string script = std::string("0 click start_btn\n") + stickDown + "3 pointer move 420 300\n40 joybutton 0 press\n";
    const json a = level(120, script);
    forgetTheStore();
    const json b = level(120, script);
    EXPECT_EQ(a.dump(), b.dump());
}

// A script's keys go through the same bindings as the window's keyboard: onto the joypad the level reads.
TEST_F(LevelRunTest, AScriptsKeysPlayAsThePadDoes) {
    struct Case {
        const char* what;
        std::string keys, pad;
        int frames;
    };
    const Case cases[] = {
        {"right walks", "3 key right down\n", "3 axis \"Joypad Left-Right\" 1\n", 63},
        {"right wins over left", "3 key left down\n3 key right down\n", "3 axis \"Joypad Left-Right\" 1\n", 63},
        {"d and a as the arrows", "3 key a down\n40 key d down\n", "3 axis \"Joypad Left-Right\" -1\n40 axis \"Joypad Left-Right\" 1\n", 80},
        {"space jumps", "10 key space press\n", "10 joybutton 0 press\n", 25},
    };
    for (const Case& c : cases) {
        const json byKeys = level(c.frames, "0 click start_btn\n" + c.keys);
        const json byPad = level(c.frames, "0 click start_btn\n" + c.pad);
        EXPECT_EQ(byKeys["player"], byPad["player"]) << c.what;
        EXPECT_NE(byKeys["player"]["position"], json::array({0, 0, 0})) << c.what << ": the player moved";
    }
    EXPECT_NEAR(x(level(63, "0 click start_btn\n3 key right down\n")), -3.0f, 0.2f) << "about -walkSpeed in one second";
}

}  // namespace
