// The window under a virtual X server with Mesa's software renderer: it opens, draws the level, the
// enemies in it and its interface, saves a screenshot however the run ends, plays a script as headless
// does, and refuses to run where nothing can be seen.
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>

#include "FeedColours.h"
#include "PromoContent.h"
#include "PromoServer.h"
#include "RunShell.h"
#include "RunVextral.h"
#include "engine/input/InputScript.h"
#include "engine/net/ImageDecode.h"
#include "engine/net/Reachability.h"
#include "engine/prefs/PrefStore.h"

namespace {

using testing_support::RunResult;
using testing_support::runShell;

class WindowTest : public testing_support::RunnerFixture {
protected:
    // The executable with a window's environment: software GL, a dummy sound device (a missing one
    // would add a log line to the report), and no leak checks (display drivers leak a little at exit,
    // outside our reach).
    static std::string windowed(const std::string& args) {
        return std::string("env LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 ") + VEXTRAL_EXE + " " + args;
    }
    // A shell line run on a virtual 1920 x 1080 screen, a minute at most; stdout and stderr together.
    // The search for a free server number starts at one of this process's own, so test runs side by
    // side do not race for the same one.
    // The line's own exit code is told in the output: xvfb-run's would be its own when it fails to tidy up
    // after the server, which says nothing of the game.
    static RunResult onScreen(const std::string& line) {
        const std::string server = std::to_string(100 + ::getpid() % 30000);
        RunResult r = runShell("xvfb-run -a -n " + server + " -s '-screen 0 1920x1080x24' timeout 60 sh -c '" + line +
                               "; echo \"[exit $?]\"' 2>&1");
        const std::size_t at = r.out.rfind("[exit ");
        if (at != std::string::npos) r.exitCode = std::atoi(r.out.c_str() + at + 6);
        return r;
    }
    std::string shotPath() const { return (dir_ / "shot.png").string(); }
    engine::Texture picture(const std::string& out) {
        std::string error;
        const std::string bytes = read("shot.png");
        auto decoded = engine::decodePng(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), error);
        EXPECT_TRUE(decoded) << error << "\n" << out;
        return decoded ? *decoded : engine::Texture{};
    }
    // A run in a 1280 x 720 window; the picture of its last frame.
    engine::Texture screenshot(const std::string& script, int frames = 120, const std::string& options = "") {
        std::string args = "--scene 1 --frames " + std::to_string(frames) + " --width 1280 --height 720 --seed 3 --screenshot " +
                           shotPath() + " " + dataDir() + " " + options;
        // Even with nothing to press, a script makes the window step a fixed frame time, so what is on
        // screen at the last frame (an ad's countdown, a slide) does not hang on how loaded the machine is.
        args += " --input " + file("script.txt", script.empty() ? "# no input\n" : script);
        const RunResult r = onScreen(windowed(args));
        EXPECT_EQ(r.exitCode, 0) << r.out;
        std::printf("%s", r.out.c_str());  // the frame time, for the record
        return picture(r.out);
    }
    // The colour at a point given in 1920 x 1080 reference coordinates, origin bottom left.
    static std::array<int, 3> at(const engine::Texture& t, float x, float y) {
        const int px = static_cast<int>(x * static_cast<float>(t.width) / 1920.0f);
        const int py = t.height - 1 - static_cast<int>(y * static_cast<float>(t.height) / 1080.0f);
        const std::size_t i = (static_cast<std::size_t>(py) * static_cast<std::size_t>(t.width) + static_cast<std::size_t>(px)) * 4;
        return {t.rgba[i], t.rgba[i + 1], t.rgba[i + 2]};
    }
    // A run in a 1280 x 720 window with the given options; the picture of its last frame.
    engine::Texture windowShot(const std::string& options) {
        const RunResult r = onScreen(windowed("--width 1280 --height 720 --screenshot " + shotPath() + " " + dataDir() + " " + options));
        EXPECT_EQ(r.exitCode, 0) << r.out;
        return picture(r.out);
    }
    // The README's pictures are these tests' shots: with VEXTRAL_PICTURES naming a folder, a shot is
    // copied there under its picture's name.
    void keepPicture(const std::string& name) const {
        const char* folder = std::getenv("VEXTRAL_PICTURES");
        if (!folder || !*folder) return;
        std::error_code failed;
        std::filesystem::create_directories(folder, failed);
        if (!failed)
            std::filesystem::copy_file(shotPath(), std::filesystem::path(folder) / name, std::filesystem::copy_options::overwrite_existing,
                                       failed);
        EXPECT_FALSE(failed) << "cannot keep the picture " << name << " in " << folder << ": " << failed.message();
    }
    // The pixels of a box of the screen (reference coordinates, as `at`) whose colour passes a test,
    // sampled every other reference pixel.
    template <class Colour>
    static int pixelsIn(const engine::Texture& t, float x0, float y0, float x1, float y1, Colour passes) {
        int count = 0;
        for (float y = y0; y < y1; y += 2)
            for (float x = x0; x < x1; x += 2) count += passes(at(t, x, y)) ? 1 : 0;
        return count;
    }
    nlohmann::json report(const std::string& name) {
        const nlohmann::json r = nlohmann::json::parse(read(name), nullptr, false);
        EXPECT_FALSE(r.is_discarded()) << "no report " << name;
        return r;
    }
};

TEST_F(WindowTest, TheStartPanelIsDrawnOverTheLevel) {
    const engine::Texture shot = screenshot("");
    ASSERT_EQ(shot.width, 1280);
    ASSERT_EQ(shot.height, 720);
    // The orange start button in the middle, below the title.
    const auto button = at(shot, 960, 400);
    EXPECT_GT(button[0], 200);
    EXPECT_GT(button[1], 100);
    EXPECT_LT(button[2], 80);
    bool varied = false;
    for (std::size_t i = 4; i < shot.rgba.size() && !varied; i += 4) varied = shot.rgba[i] != shot.rgba[0];
    EXPECT_TRUE(varied) << "the picture is not all one colour";
}

TEST_F(WindowTest, AfterStartTheTouchControlsAndTheHealthBarShow) {
    const engine::Texture shot = screenshot("1 click start_btn\n");
    const auto punch = at(shot, 1920 - 420 - 60, 190 - 60);  // the red punch button, beside its label
    EXPECT_GT(punch[0], 150);
    EXPECT_LT(punch[1], 120);
    const auto health = at(shot, 360, 1080 - 70);  // the player's green bar
    EXPECT_GT(health[1], 150);
    EXPECT_LT(health[0], 120);
    const auto ground = at(shot, 960, 250);  // the arena's floor, lit
    EXPECT_GT(ground[0] + ground[1] + ground[2], 60);
}

// The share of each channel in a pixel's brightness: lighting scales a lit face's channels alike and leaves
// the shares alone, so they tell a colour apart however it is shaded.
std::array<float, 3> chromaticity(std::array<float, 3> c) {
    const float sum = c[0] + c[1] + c[2];
    return {c[0] / sum, c[1] / sum, c[2] / sum};
}

// The pixels of a picture whose shares lie near those of `colour`. Pixels too dark for their shares to
// mean anything (shadows, the back faces) are left out.
int pixelsOfTheColourFamily(const engine::Texture& shot, std::array<float, 3> colour) {
    const std::array<float, 3> family = chromaticity(colour);
    int count = 0;
    for (std::size_t i = 0; i + 3 < shot.rgba.size(); i += 4) {
        const std::array<float, 3> pixel{float(shot.rgba[i]), float(shot.rgba[i + 1]), float(shot.rgba[i + 2])};
        if (pixel[0] + pixel[1] + pixel[2] < 80) continue;
        const std::array<float, 3> shares = chromaticity(pixel);
        bool near = true;
        for (int c = 0; c < 3; ++c) near = near && std::abs(shares[c] - family[c]) < 0.04f;
        count += near ? 1 : 0;
    }
    return count;
}

// The colour of an enemy model's torso, as its template in the content has it.
std::array<float, 3> torsoColour(const std::string& model) {
    std::ifstream in(std::filesystem::path(VEXTRAL_CONTENT_DIR) / "templates/enemies/models" / (model + ".json"));
    const nlohmann::json t = nlohmann::json::parse(in, nullptr, false, true);
    for (const nlohmann::json& o : t.value("overrides", nlohmann::json::array()))
        if (o.value("path", "") == "Torso") {
            const nlohmann::json& c = o["fields"]["color"];
            return {c[0].get<float>() * 255, c[1].get<float>() * 255, c[2].get<float>() * 255};
        }
    ADD_FAILURE() << model << " has no torso colour";
    return {1, 1, 1};
}

TEST_F(WindowTest, ThreeEnemiesPlacedAroundThePlayerAreAllInView) {
    // A second into the fight, before they crowd the player: two ahead of it (one farther back), one behind.
    const std::string start = "0 click start_btn\n";
    const std::string enemies = "--spawn Brawler@-2.5,0 --spawn Kicker@2.5,0.6 --spawn Bruiser@-3.5,-0.8";
    const engine::Texture fight = screenshot(start, 70, "--no-waves " + enemies);
    const engine::Texture alone = screenshot(start, 70, "--no-waves");
    ASSERT_FALSE(fight.empty() || alone.empty());
    for (const char* unit : {"Brawler", "Kicker", "Bruiser"}) {
        const std::array<float, 3> torso = torsoColour(std::string("EnemyModel_") + unit);
        const int withIt = pixelsOfTheColourFamily(fight, torso), without = pixelsOfTheColourFamily(alone, torso);
        std::printf("%s's colours: %d px in the fight, %d px without the enemies\n", unit, withIt, without);
        EXPECT_GT(withIt - without, 300) << unit << " is not in view";
    }
}

// The player walked hard against a side wall: the screen's edge on that side shows the arena down from the
// walls' tops, never the sky beyond the wall's end.
TEST_F(WindowTest, AtASideWallTheScreensEdgeShowsNoSkyBelowTheWallsTops) {
    for (const int stick : {1, -1}) {
        SCOPED_TRACE("stick " + std::to_string(stick));
        const engine::Texture shot =
            screenshot("0 click start_btn\n30 axis \"Joypad Left-Right\" " + std::to_string(stick) + "\n", 360, "--no-waves");
        ASSERT_FALSE(shot.empty());
        const auto sky = at(shot, 960, 1040);
        const float edge = stick > 0 ? 1917 : 2;  // the right-hand wall stands at the screen's right
        int skyPixels = 0;
        for (float y = 0; y < 700; y += 4) {
            const auto c = at(shot, edge, y);
            bool same = true;
            for (int i = 0; i < 3; ++i) same = same && std::abs(c[i] - sky[i]) <= 12;
            skyPixels += same ? 1 : 0;
        }
        EXPECT_EQ(skyPixels, 0) << "the sky's colour shows at the screen's edge, past the wall";
    }
}

// The player alone on the arena floor, its model posed by the real controller "PlayerUnit" from the first
// frame of a state; the shot is taken `frames` frames of 1/60 s into it. Scripted, so the window steps by
// the fixed frame time as headless does.
class PoseWindowTest : public WindowTest {
protected:
    engine::Texture posedPlayer(const std::string& state, int frames) {
        const std::filesystem::path content = dir_ / "content";
        if (!std::filesystem::exists(content)) std::filesystem::copy(VEXTRAL_CONTENT_DIR, content, std::filesystem::copy_options::recursive);
        std::ifstream in(content / "animation/PlayerUnit.json");
        nlohmann::json controller = nlohmann::json::parse(in, nullptr, true, true);
        controller["layers"][0]["default"] = state;
        std::ofstream(content / "animation/Posed.json", std::ios::trunc) << controller.dump();
        std::ofstream(content / "scenes/posed.json", std::ios::trunc) << R"({"entities": [{"template": "GameCamera"}, {"template": "Arena1"},
            {"template": "Player1", "overrides": [{"component": "Animator", "fields": {"controller": "Posed"}}]}]})";
        const RunResult r = onScreen(windowed("--scene posed --frames " + std::to_string(frames) + " --width 1280 --height 720 --content " +
                                              content.string() + " --input " + file("posed.txt", "# the pose alone\n") +
                                              " --screenshot " + shotPath() + " " + dataDir()));
        EXPECT_EQ(r.exitCode, 0) << r.out;
        return picture(r.out);
    }
};

// How far the player's skin (the bare arms and head) reaches past the front (screen right) of its red
// shirt, in pixels, at the shirt's rows; negative when it stays behind the shirt's edge.
int reachPastTheShirt(const engine::Texture& shot) {
    auto pixel = [&](int x, int y) {
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(shot.width) + static_cast<std::size_t>(x)) * 4;
        return std::array<int, 3>{shot.rgba[i], shot.rgba[i + 1], shot.rgba[i + 2]};
    };
    auto shirt = [](std::array<int, 3> c) { return c[0] > 110 && c[1] * 100 < c[0] * 45 && c[2] * 100 < c[0] * 45; };
    auto skin = [](std::array<int, 3> c) { return c[0] > 150 && c[1] * 10 > c[0] * 6 && c[2] * 10 > c[0] * 4 && c[2] * 10 < c[0] * 9; };
    int top = shot.height, bottom = -1, front = -1;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x)
            if (shirt(pixel(x, y))) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                front = std::max(front, x);
            }
    if (front < 0) return -shot.width;
    int reach = -shot.width;
    for (int y = std::max(0, top - 20); y <= bottom; ++y)
        for (int x = front; x < std::min(shot.width, front + 200); ++x)
            if (skin(pixel(x, y))) reach = std::max(reach, x - front);
    return reach;
}

TEST_F(PoseWindowTest, AtThePunchsImpactTheArmIsOutInFrontOfThePlayer) {
    // The jab's Check4Hit comes 0.15 s into "Punch1": 9 frames.
    const engine::Texture punch = posedPlayer("Punch1", 9);
    const engine::Texture idle = posedPlayer("Idle", 9);
    ASSERT_FALSE(punch.empty() || idle.empty());
    const int out = reachPastTheShirt(punch), atRest = reachPastTheShirt(idle);
    std::printf("skin past the shirt's front: %d px punching, %d px at rest\n", out, atRest);
    EXPECT_GT(out, 15) << "the punching arm is not out in front";
    EXPECT_LT(atRest, 4) << "at rest the arms hang by the body";
}

TEST_F(WindowTest, TheShotAndTheReportAreWrittenHoweverTheRunEnds) {
    const std::string outputs = "--scene 1 --screenshot " + shotPath() + " --report " + (dir_ / "report.json").string() + " " + dataDir();
    struct Case {
        const char* end;
        std::string line;
    };
    for (const Case& c : {Case{"a script's quit", windowed(outputs + " --input " + file("quit.txt", "5 quit\n"))},
                          Case{"SIGTERM", windowed(outputs) + " & p=$!; sleep 3; kill -TERM $p; wait $p"},
                          Case{"SIGINT", windowed(outputs) + " & p=$!; sleep 3; kill -INT $p; wait $p"}}) {
        std::filesystem::remove(dir_ / "shot.png");
        std::filesystem::remove(dir_ / "report.json");
        const RunResult r = onScreen(c.line);
        EXPECT_EQ(r.exitCode, 0) << c.end << "\n" << r.out;
        EXPECT_EQ(picture(r.out).width, 1280) << c.end;
        EXPECT_TRUE(report("report.json").contains("frames")) << c.end;
    }
}

TEST_F(WindowTest, AShotThatCannotBeSavedFailsTheRun) {
    const RunResult r = onScreen(windowed("--scene 1 --frames 2 --screenshot /nonexistent/shot.png " + dataDir()));
    EXPECT_EQ(r.exitCode, 1) << r.out;
    EXPECT_NE(r.out.find("vextral: the screenshot was not saved to /nonexistent/shot.png"), std::string::npos) << r.out;
}

TEST_F(WindowTest, WithoutADisplayTheWindowSaysSoUnlessAnOffScreenDriverIsChosen) {
    const std::string run = "env -u DISPLAY -u WAYLAND_DISPLAY " + windowed("--scene 1 --frames 3 " + dataDir());
    const RunResult none = runShell("timeout 60 " + run + " 2>&1");
    EXPECT_EQ(none.exitCode, 2) << none.out;
    EXPECT_NE(none.out.find("vextral: no display to open a window on; run with --headless"), std::string::npos) << none.out;
    const RunResult chosen = runShell("SDL_VIDEODRIVER=offscreen timeout 60 " + run + " 2>&1");
    EXPECT_EQ(chosen.exitCode, 0) << chosen.out;
    EXPECT_NE(chosen.out.find("window: 3 frames"), std::string::npos) << chosen.out;
}

TEST_F(WindowTest, AScriptPlaysTheSameRunInAWindowAsHeadlessAtThePaceOfRealTime) {
    // Start, walk right, jump, turn left: enough for the player to end somewhere else than it started.
    const std::string script = file("walk.txt", "30 click start_btn\n40 key right down\n100 key right up\n"
                                                "110 key space press\n130 axis \"Joypad Left-Right\" -1\n");
    const std::string run = "--scene 1 --seed 9 --seconds 2.5 --input " + script + " " + dataDir();
    ASSERT_EQ(testing_support::vextral("--headless " + run + " --report " + (dir_ / "headless.json").string() + " --trace " +
                                       (dir_ / "headless.jsonl").string()).exitCode,
              0);
    forgetTheStore();
    const auto started = std::chrono::steady_clock::now();
    const RunResult window = onScreen(windowed("--width 1920 --height 1080 " + run + " --report " + (dir_ / "window.json").string() +
                                               " --trace " + (dir_ / "window.jsonl").string()));
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    ASSERT_EQ(window.exitCode, 0) << window.out;
    nlohmann::json headless = report("headless.json"), inWindow = report("window.json");
    EXPECT_EQ(inWindow["frames"], 150);
    EXPECT_NE(headless["player"]["position"][0], 0.0);
    // Frames of 1/60 s at the pace of real time: 150 of them take 2.5 s at least.
    EXPECT_GE(took.count(), 2.5);
    headless.erase("realTime");
    inWindow.erase("realTime");
    EXPECT_EQ(headless.dump(2), inWindow.dump(2));
    // Both started on a fresh store: everything happens alike in both, the first-run writes too.
    EXPECT_NE(read("headless.jsonl").find("\"state\":\"JUMPING\""), std::string::npos);
    EXPECT_EQ(read("headless.jsonl"), read("window.jsonl"));
}

TEST_F(WindowTest, SecondsCountTheRunNotTheHeldGameClockAndTheSettingsCapTheFrameRate) {
    // The start panel holds the game clock at 0, yet the run ends after its second. The settings ask
    // for 60 frames a second, which no frame outruns, while nothing paces the frames to the display.
    const RunResult r = onScreen(windowed("--scene 1 --seconds 1 --report " + (dir_ / "report.json").string() + " " + dataDir()));
    ASSERT_EQ(r.exitCode, 0) << r.out;
    const nlohmann::json out = report("report.json");
    EXPECT_EQ(out["time"], 0.0);
    const double ran = out["realTime"].get<double>();
    EXPECT_GE(ran, 1.0 - 1e-6);
    EXPECT_LE(out["frames"].get<double>(), 60.0 * ran + 2) << "more frames than the target frame rate allows";
}

// A level that cannot be played shows why in the window, instead of an empty level, and ends with code 2.
TEST_F(WindowTest, ALevelWithoutItsPlayerShowsTheReason) {
    const std::filesystem::path content = dir_ / "content";
    std::filesystem::copy(VEXTRAL_CONTENT_DIR, content, std::filesystem::copy_options::recursive);
    std::ofstream(content / "templates/players/Player1.json", std::ios::trunc)
        << R"({"name": "Player1", "components": [{"type": "PlayerMovement", "fields": {"walkSpeed": "fast"}}]})";
    const RunResult r = onScreen(windowed("--scene 1 --frames 30 --width 1280 --height 720 --content " + content.string() +
                                          " --screenshot " + shotPath() + " " + dataDir()));
    EXPECT_EQ(r.exitCode, 2) << r.out;
    EXPECT_NE(r.out.find("has no player"), std::string::npos) << r.out;
    const engine::Texture shot = picture(r.out);
    ASSERT_FALSE(shot.empty());
    // The level's floor and start button are gone: the backdrop of the reason fills the screen.
    const auto corner = at(shot, 100, 100), middle = at(shot, 960, 300);
    EXPECT_LT(corner[0] + corner[1] + corner[2], 90) << "dark backdrop";
    EXPECT_LT(middle[0] + middle[1] + middle[2], 90) << "no level behind it";
}

// A launch without --scene: past the consent question and the loading bar the main menu shows with its
// orange play button, and pressing play and level 1 in the window reaches the level.
TEST_F(WindowTest, TheMainMenuShowsAfterLaunchAndItsPlayButtonReachesTheLevel) {
    const std::string menuScript = file("menu.txt", "1 click consent_yes\n");
    RunResult r = onScreen(windowed("--frames 540 --width 1280 --height 720 --seed 3 --screenshot " + shotPath() + " " +
                                    dataDir() + " --input " + menuScript + " --report " + (dir_ / "menu.json").string()));
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(report("menu.json")["scene"], "main_menu");
    const engine::Texture shot = picture(r.out);
    ASSERT_EQ(shot.width, 1280);
    const auto play = at(shot, 960, 540);
    EXPECT_GT(play[0], 200) << "the play button's orange";
    EXPECT_GT(play[0], play[2] + 120);
    const auto backdrop = at(shot, 100, 400);
    EXPECT_LT(backdrop[0] + backdrop[1] + backdrop[2], 90) << "dark backdrop";
    keepPicture("main-menu.png");

    // The second launch on the same data asks nothing: the bar starts at once.
    const std::string playScript = file("play.txt", "380 click play_btn\n400 click level_1\n");
    r = onScreen(windowed("--frames 470 --width 1280 --height 720 --seed 3 " + dataDir() + " --input " + playScript +
                          " --report " + (dir_ / "play.json").string()));
    ASSERT_EQ(r.exitCode, 0) << r.out;
    const nlohmann::json level = report("play.json");
    EXPECT_EQ(level["scene"], "1");
    EXPECT_EQ(level["level"], 1);
    for (const auto& line : level["log"]) EXPECT_EQ(line.dump().find("click:"), std::string::npos) << line;
}


bool bright(std::array<int, 3> c) { return c[0] > 200 && c[1] > 200 && c[2] > 200; }
bool orange(std::array<int, 3> c) { return c[0] > 200 && c[1] > 100 && c[1] < 180 && c[2] < 60; }
bool strikeRed(std::array<int, 3> c) { return c[0] > 180 && c[1] < 90 && c[2] < 90; }

TEST_F(WindowTest, TheLoadingPanelShowsItsBarOnTheWayFromTheMenuToTheLevel) {
    const engine::Texture shot = windowShot("--scene main_menu --frames 30 --seed 3 --input " +
                                            file("load.txt", "10 click play_btn\n25 click level_1\n"));
    ASSERT_EQ(shot.width, 1280);
    EXPECT_GT(pixelsIn(shot, 430, 455, 470, 465, orange), 80) << "the bar's fill";
    EXPECT_GT(pixelsIn(shot, 900, 370, 1020, 410, bright), 40) << "the percentage under it";
    const auto backdrop = at(shot, 200, 200);
    EXPECT_LT(backdrop[0] + backdrop[1] + backdrop[2], 90) << "over a dark backdrop, the menu gone";
    keepPicture("loading.png");
}

TEST_F(WindowTest, MidFightTheHudShowsTheClockTheConsumablesAndTheBars) {
    // The built-in player's kick lands on the first wave's Brawler, as the same run headless has it.
    const engine::Texture shot = windowShot("--scene 1 --bot --seed 1 --frames 324 --no-ads");
    ASSERT_EQ(shot.width, 1280);
    EXPECT_GT(pixelsIn(shot, 870, 985, 1050, 1040, bright), 150) << "the clock's digits";
    const auto health = at(shot, 120, 1010);  // the start of the player's green bar
    EXPECT_GT(health[1], 150);
    EXPECT_LT(health[0], 120);
    const auto medic = at(shot, 60, 860);  // the green MEDIC button below it
    EXPECT_GT(medic[1], medic[0] + 40);
    keepPicture("fight.png");
}

// The pause panel over a started level, with its music switch on, and again after a press mutes the music:
// the switch's note is struck through in red.
TEST_F(WindowTest, ThePausePanelsMusicSwitchShowsWhetherTheMusicIsMuted) {
    const std::string paused = "0 click start_btn\n90 click pause_btn\n";
    const std::string options = "--scene 1 --frames 130 --seed 3 --no-ads --input ";  // the panel, not the pause's ad
    const engine::Texture on = windowShot(options + file("pause.txt", paused));
    ASSERT_EQ(on.width, 1280);
    EXPECT_TRUE(orange(at(on, 750, 700))) << "the RESUME button";
    // The switch's icon, inside its rim.
    const auto icon = [](const engine::Texture& shot, auto passes) { return pixelsIn(shot, 975, 225, 1055, 315, passes); };
    EXPECT_GT(icon(on, bright), 100) << "the white note";
    EXPECT_EQ(icon(on, strikeRed), 0);
    keepPicture("pause.png");

    const engine::Texture muted = windowShot(options + file("mute.txt", paused + "110 click music_btn\n"));
    EXPECT_GT(icon(muted, strikeRed), 100) << "the red strike";
    EXPECT_LT(icon(muted, bright), 20) << "the note greyed";
}

// A switch whose icon is not in the content draws as its plain colour and says so once, not every frame.
TEST_F(WindowTest, AMissingSpriteIsLoggedOnceAndDrawsThePlainColour) {
    const std::filesystem::path content = dir_ / "content";
    std::filesystem::copy(VEXTRAL_CONTENT_DIR, content, std::filesystem::copy_options::recursive);
    std::filesystem::remove(content / "sprites/music_on.png");
    const engine::Texture shot =
        windowShot("--scene 1 --frames 130 --seed 3 --no-ads --content " + content.string() + " --report " + (dir_ / "report.json").string() +
                   " --input " + file("pause.txt", "0 click start_btn\n90 click pause_btn\n"));
    ASSERT_EQ(shot.width, 1280);
    EXPECT_TRUE(bright(at(shot, 1015, 270))) << "the music switch's plain white";
    EXPECT_GT(pixelsIn(shot, 1115, 225, 1195, 315, bright), 100) << "the sound switch's speaker is drawn";
    const nlohmann::json out = report("report.json");
    int lines = 0;
    for (const auto& line : out["log"]) lines += line.dump().find("sprite 'music_on'") != std::string::npos ? 1 : 0;
    EXPECT_EQ(lines, 1);
}

// The bot clears level 1 and quits two seconds later, well before the limit: the last frame shows the
// success panel. The window steps the bot's run as headless does, so both end alike.
TEST_F(WindowTest, TheSuccessPanelShowsWhenTheBotHasClearedTheLevel) {
    const std::string run = "--scene 1 --bot --seed 1 --seconds 40 --no-ads --report ";  // the panel, not the end's ad
    const engine::Texture shot = windowShot(run + (dir_ / "window.json").string());
    ASSERT_EQ(shot.width, 1280);
    const nlohmann::json inWindow = report("window.json");
    EXPECT_EQ(inWindow["result"]["panel"], "SuccessPanel");
    ASSERT_EQ(testing_support::vextral("--headless " + run + (dir_ / "headless.json").string() + " --data-dir " + (dir_ / "headless").string())
                  .exitCode,
              0);
    const nlohmann::json headless = report("headless.json");
    EXPECT_EQ(inWindow["frames"], headless["frames"]);
    EXPECT_EQ(inWindow["result"], headless["result"]);
    const auto panel = at(shot, 560, 720);  // the panel's dark face, left of its coins line
    EXPECT_LT(panel[0] + panel[1] + panel[2], 90);
    EXPECT_GT(pixelsIn(shot, 580, 820, 1340, 880, [](std::array<int, 3> c) { return c[0] > 200 && c[1] > 170 && c[2] < 100; }), 300)
        << "the yellow LEVEL COMPLETE";
    EXPECT_TRUE(orange(at(shot, 720, 390))) << "the NEXT LEVEL button";
    keepPicture("success.png");
}

// ---- the consumables store, opened from the main menu ----

bool powerRed(std::array<int, 3> c) { return c[0] > 190 && c[1] < 90 && c[2] < 80; }

// With 450 coins the store opens on the power kills: three offers, the two the balance pays for priced
// in orange, the third in red.
TEST_F(WindowTest, TheStoreOpenedFromTheMainMenuShowsItsOffers) {
    engine::PrefStore::open(dir_ / engine::PrefStore::fileName)->setInt("total_coins", 450);
    const engine::Texture shot =
        windowShot("--scene main_menu --frames 40 --seed 3 --input " + file("store.txt", "10 click store_btn\n"));
    ASSERT_EQ(shot.width, 1280);
    const float offers[] = {530, 960, 1390};  // the cards' middles, left to right
    for (const float x : offers) {
        SCOPED_TRACE("the offer at " + std::to_string(static_cast<int>(x)));
        EXPECT_GT(pixelsIn(shot, x - 100, 480, x + 100, 680, powerRed), 3000) << "the pack's red face";
        EXPECT_GT(pixelsIn(shot, x - 100, 480, x + 100, 680, bright), 300) << "its size in white";
    }
    const auto price = [&](float x, auto passes) { return pixelsIn(shot, x - 145, 310, x + 55, 370, passes); };
    EXPECT_GT(price(offers[0], orange), 60) << "100 is paid for";
    EXPECT_GT(price(offers[1], orange), 60) << "200 is paid for";
    EXPECT_EQ(price(offers[2], orange), 0);
    EXPECT_GT(price(offers[2], strikeRed), 60) << "600 is short";
    EXPECT_TRUE(orange(at(shot, 790, 140))) << "the BACK button, left of its label";
    keepPicture("store.png");
}

// ---- the level selection ----

// The level selection with four levels unlocked: the open buttons orange, the locked ones grey, the
// ring around the newest (4), to which the strip has slid, and the first mission open beside two locked.
bool ringYellow(std::array<int, 3> c) { return c[0] > 220 && c[1] > 195 && c[2] > 70 && c[2] < 170; }
bool lockedGrey(std::array<int, 3> c) { return c[0] < 70 && c[1] < 70 && c[2] > c[0] && c[2] < 90 && c[0] > 30; }

TEST_F(WindowTest, TheLevelSelectionShowsOpenAndLockedButtonsAndTheNewestHighlighted) {
    engine::PrefStore::open(dir_ / engine::PrefStore::fileName)->setInt("levels_unlocked", 4);
    const engine::Texture shot = windowShot("--scene main_menu --frames 70 --seed 3 --input " + file("levels.txt", "5 click play_btn\n"));
    ASSERT_EQ(shot.width, 1280);
    // The strip's reference point is 360 across; buttons are 260 apart and 210 wide, at 510 up.
    EXPECT_TRUE(orange(at(shot, 340, 430))) << "button 4, open";
    EXPECT_TRUE(orange(at(shot, 80, 430))) << "button 3, open";
    EXPECT_TRUE(lockedGrey(at(shot, 540, 420))) << "button 5, locked";
    EXPECT_TRUE(lockedGrey(at(shot, 1060, 420))) << "button 7, locked";
    const auto ringAbove = [&](float x) { return pixelsIn(shot, x - 90, 622, x + 90, 642, ringYellow); };
    EXPECT_GT(ringAbove(360), 40) << "the ring over the newest button";
    EXPECT_EQ(ringAbove(100), 0) << "none over button 3";
    EXPECT_EQ(ringAbove(620), 0) << "none over button 5";
    EXPECT_TRUE(orange(at(shot, 320, 790))) << "mission 1, open";
    EXPECT_TRUE(lockedGrey(at(shot, 780, 790))) << "mission 2, locked";
    EXPECT_TRUE(lockedGrey(at(shot, 1240, 790))) << "mission 3, locked";
    keepPicture("level-selection.png");
}

// A weapon in the player's hand: the blaster, picked up with a punch beside it, shows its violet body and
// cyan coils at the hand, above the floor where it lay.
TEST_F(WindowTest, APickedUpWeaponShowsInThePlayersHand) {
    const std::string script = file("pickup.txt", "5 click start_btn\n30 key z press\n");
    const std::string run = "--scene 1 --no-waves --frames 75 --seed 3 --input " + script + " --report ";
    auto blaster = [](std::array<int, 3> c) {
        const bool violet = c[2] > c[1] + 60 && c[0] > c[1] + 30;
        const bool cyan = c[1] > 150 && c[2] > 150 && c[0] < 120;
        return violet || cyan;
    };
    // The player stands at the middle of the screen; its hand hangs at the height of its hips.
    auto atTheHand = [&](const engine::Texture& t) { return pixelsIn(t, 900, 420, 1060, 560, blaster); };

    const engine::Texture empty = windowShot(run + (dir_ / "empty.json").string());
    ASSERT_EQ(empty.width, 1280);
    EXPECT_EQ(atTheHand(empty), 0) << "nothing of the blaster's colours by an empty hand";
    EXPECT_FALSE(report("empty.json")["player"].contains("carrying"));

    const engine::Texture held = windowShot("--spawn WeaponPickup6@-0.4 " + run + (dir_ / "held.json").string());
    ASSERT_EQ(held.width, 1280);
    EXPECT_EQ(report("held.json")["player"]["carrying"], "Blaster");
    const int inHand = atTheHand(held);
    std::printf("the blaster's colours at the hand: %d samples\n", inHand);
    EXPECT_GT(inHand, 4) << "the blaster in the hand";
    keepPicture("weapon-in-hand.png");
}


// The fly-over air strike: POWER calls in the power kill's fire and the aircraft that comes with it, which
// passes over the player between the interface's top and the back wall's top 2 s into the fight.
TEST_F(WindowTest, ThePowerKillsAircraftFliesOverThePlayer) {
    const std::string options = "--scene 1 --frames 126 --seed 3 --input ";
    const auto olive = [](std::array<int, 3> c) { return c[1] > c[2] + 20 && c[0] > c[2] && c[0] + c[1] + c[2] > 60; };
    const engine::Texture calm = windowShot(options + file("calm.txt", "0 click start_btn\n"));
    ASSERT_EQ(calm.width, 1280);
    EXPECT_EQ(pixelsIn(calm, 600, 740, 1400, 830, olive), 0) << "only sky above the wall without the strike";
    const engine::Texture strike = windowShot(options + file("strike.txt", "0 click start_btn\n10 click power_btn\n"));
    EXPECT_GT(pixelsIn(strike, 600, 740, 1400, 830, olive), 1500) << "the aircraft's olive fuselage and wings";
    EXPECT_GT(pixelsIn(strike, 1110, 760, 1170, 810, strikeRed), 10) << "its red nose ahead, towards screen right";
    keepPicture("air-strike.png");
}

// The weapon panel: the blaster on show after its name button, that button's tab red and the others black,
// the blaster's violet picture, its price and the upgrade bars beside it.
TEST_F(WindowTest, TheWeaponPanelShowsTheChosenWeaponsPictureAndMarksItsName) {
    const engine::Texture shot = windowShot("--scene main_menu --frames 30 --seed 3 --input " +
                                            file("weapons.txt", "10 click weapons_btn\n15 click name_6\n"));
    ASSERT_EQ(shot.width, 1280);
    const auto red = [](std::array<int, 3> c) { return c[0] > 150 && c[1] < 60 && c[2] < 60; };
    EXPECT_GT(pixelsIn(shot, 1496, 805, 1530, 855, red), 100) << "the blaster's name tab";
    EXPECT_EQ(pixelsIn(shot, 196, 805, 230, 855, red), 0) << "the pistol's tab stays black";
    const auto violet = [](std::array<int, 3> c) { return c[2] > 150 && c[0] > 100 && c[1] < 80; };
    EXPECT_GT(pixelsIn(shot, 250, 480, 830, 600, violet), 1000) << "the blaster's body in its picture";
    EXPECT_GT(pixelsIn(shot, 1276, 662, 1324, 678, orange), 100) << "the first step of its damage bar";
    keepPicture("weapon-panel.png");
}

}  // namespace

// The character panel: the model of the character on show stands on its stage in front of the panel.
namespace {

TEST_F(WindowTest, TheCharacterPanelShowsTheModelOnItsStageInFrontOfThePanel) {
    // Character 2 is shown a few seconds in; it comes down on the stage and runs to its mark.
    const engine::Texture shot = windowShot("--scene main_menu --frames 330 --seed 3 --input " +
                                            file("characters.txt", "5 click characters_btn\n140 click next_character_btn\n"));
    ASSERT_EQ(shot.width, 1280);
    const auto blueShirt = [](std::array<int, 3> c) { return c[2] > 110 && c[2] > 2 * c[0] && c[2] > c[1] + 40; };
    EXPECT_GT(pixelsIn(shot, 540, 360, 640, 500, blueShirt), 400) << "the model's shirt over the panel's dark face";
    EXPECT_EQ(pixelsIn(shot, 1300, 360, 1400, 500, blueShirt), 0) << "nowhere else";
    const auto stage = at(shot, 900, 180);
    EXPECT_GT(stage[0] + stage[1] + stage[2], 150) << "the lit stage under it";
    EXPECT_TRUE(orange(at(shot, 1540, 430))) << "the buy button of its lock display";
    const auto panel = at(shot, 200, 900);
    EXPECT_LT(panel[0] + panel[1] + panel[2], 90) << "the panel's dark face around the stage";
    keepPicture("character-selection.png");
}

}  // namespace

// A special move mid-action: half a second into the hurricane the player spins inside its bright whirl, the
// in-game panel and the joystick away, a Brawler coming in.
TEST_F(WindowTest, MidHurricaneThePlayerSpinsInsideItsWhirl) {
    const std::string options = "--no-waves --spawn Brawler@-1.8,0";
    const engine::Texture spinning = screenshot("0 click start_btn\n40 click hurricane_btn\n", 70, options);
    ASSERT_EQ(spinning.width, 1280);
    keepPicture("hurricane.png");
    const engine::Texture standing = screenshot("0 click start_btn\n", 70, options);
    ASSERT_FALSE(standing.empty());
    const std::array<float, 3> whirl{0.35f * 255, 0.9f * 255, 1.0f * 255};  // the Trail's colour in Player1
    const int withIt = pixelsOfTheColourFamily(spinning, whirl), without = pixelsOfTheColourFamily(standing, whirl);
    std::printf("the whirl's colours: %d px mid-hurricane, %d px standing\n", withIt, without);
    EXPECT_GT(withIt - without, 2000) << "the whirl round the player";
    EXPECT_GT(pixelsIn(standing, 870, 985, 1050, 1040, bright), 150) << "the clock, standing";
    EXPECT_LT(pixelsIn(spinning, 870, 985, 1050, 1040, bright), 20) << "the in-game panel is away for the move";
}

// The main menu's title slides in from the left along its curve as the menu opens, and comes to rest in
// the middle; the play button pops up under it.
TEST_F(WindowTest, TheMenuTitleSlidesInFromTheLeft) {
    const std::string stepped = " --input " + file("still.txt", "# no input\n");
    const engine::Texture sliding = windowShot("--scene main_menu --frames 8 --seed 3" + stepped);
    ASSERT_EQ(sliding.width, 1280);
    keepPicture("menu-slide.png");
    const int leftOfMiddle = pixelsIn(sliding, 0, 780, 480, 880, orange);
    const int atRest = pixelsIn(sliding, 1100, 780, 1500, 880, orange);
    std::printf("mid-slide, the title's orange: %d px left of the middle, %d px at its right end's rest\n", leftOfMiddle, atRest);
    EXPECT_GT(leftOfMiddle, 200) << "the title on its way, left of the middle";
    EXPECT_EQ(atRest, 0) << "its right end not there yet";
    const engine::Texture settled = windowShot("--scene main_menu --frames 150 --seed 3" + stepped);
    EXPECT_EQ(pixelsIn(settled, 0, 780, 480, 880, orange), 0) << "no title left behind";
    EXPECT_GT(pixelsIn(settled, 1100, 780, 1500, 880, orange), 200) << "the title at rest in the middle";
}

// ---- decorative effects: the blob shadow under a unit and a sprite sheet played on a pickup ----
namespace {

// A shot of level 1 without waves after a start; the count of its pixels a test passes in a box of the
// screen around the player's feet (reference coordinates).
struct DecorShots : WindowTest {
    engine::Texture level(int frames, const std::string& script, const std::string& extra = "") {
        return windowShot("--scene 1 --no-waves --seed 3 --frames " + std::to_string(frames) + " " + extra + " --input " +
                          file("decor.txt", script));
    }
};

// The floor in the blob's shade: dark, and never the blue of the trousers standing on it.
bool shadedFloor(std::array<int, 3> c) { return c[0] + c[1] + c[2] < 120 && c[1] >= c[2]; }

TEST_F(DecorShots, ABlobShadowLiesUnderTheUnitAndWidensWhenItJumps) {
    const engine::Texture standing = level(60, "0 click start_btn\n");
    ASSERT_EQ(standing.width, 1280);
    keepPicture("blob-shadow.png");
    const engine::Texture jumping = level(40, "0 click start_btn\n20 joybutton 0 press\n");
    ASSERT_FALSE(jumping.empty());
    const int below = pixelsIn(standing, 850, 300, 1070, 420, shadedFloor);
    const int belowInTheAir = pixelsIn(jumping, 850, 300, 1070, 420, shadedFloor);
    std::printf("the blob's shade: %d px standing, %d px mid-jump\n", below, belowInTheAir);
    EXPECT_GT(below, 150) << "the blob at the feet";
    EXPECT_EQ(pixelsIn(standing, 1200, 300, 1420, 420, shadedFloor), 0) << "bare floor beside the unit";
    EXPECT_GT(belowInTheAir, below * 13 / 10) << "the blob grows with the torso's height";
}

// The sparkle's gold, brighter than the floor's ring and bluer than the skin.
bool sparkleGold(std::array<int, 3> c) { return c[0] > 200 && c[1] > 170 && c[2] > 80 && c[2] < 200; }

TEST_F(DecorShots, APickedUpItemPlaysItsSparkleSheetCellByCell) {
    const std::string pickup = "--spawn HealthPickup@-0.4";
    const engine::Texture early = level(12, "0 click start_btn\n", pickup);
    ASSERT_EQ(early.width, 1280);
    keepPicture("sprite-sheet.png");
    const engine::Texture later = level(24, "0 click start_btn\n", pickup);
    const engine::Texture none = level(12, "0 click start_btn\n");
    const int atFirst = pixelsIn(early, 900, 400, 1100, 520, sparkleGold), afterwards = pixelsIn(later, 900, 400, 1100, 520, sparkleGold);
    std::printf("the sparkle's gold: %d px 0.2 s after the pickup, %d px 0.4 s after, %d px without one\n", atFirst, afterwards,
                pixelsIn(none, 900, 400, 1100, 520, sparkleGold));
    EXPECT_GT(atFirst, 150) << "the star and ring of an early cell";
    EXPECT_LT(afterwards, atFirst * 7 / 10) << "a later, fainter cell of the sheet";
    EXPECT_LT(pixelsIn(none, 900, 400, 1100, 520, sparkleGold), 30) << "no sparkle without a pickup";
}

}  // namespace

// A simulated interstitial: level 2 opens with one over its start panel, drawn full screen and marked as
// a simulation, with its close control at the top right.
TEST_F(WindowTest, ASimulatedInterstitialCoversTheStartPanelOfLevelTwo) {
    const engine::Texture shot = screenshot("", 60, "--level 2");
    ASSERT_EQ(shot.width, 1280);
    keepPicture("ad-interstitial.png");
    const auto backdrop = at(shot, 300, 800);
    EXPECT_LT(backdrop[0], 40);
    EXPECT_GT(backdrop[2], backdrop[0] + 15) << "the ad's dark blue backdrop over the level";
    const auto yellow = [](std::array<int, 3> c) { return c[0] > 200 && c[1] > 150 && c[2] < 80; };
    EXPECT_GT(pixelsIn(shot, 560, 650, 1360, 750, yellow), 100) << "the SIMULATED AD title";
    const auto red = [](std::array<int, 3> c) { return c[0] > 150 && c[1] < 70 && c[2] < 70; };
    EXPECT_GT(pixelsIn(shot, 1580, 940, 1860, 1030, red), 500) << "the close control";
    EXPECT_FALSE(orange(at(shot, 960, 400))) << "the start button is under the ad";
    // Without the interstitial (level 1) the start panel shows and only the banner strip is at the bottom.
    const engine::Texture levelOne = screenshot("", 60, "--level 1");
    EXPECT_TRUE(orange(at(levelOne, 960, 400)));
    EXPECT_GT(pixelsIn(levelOne, 700, 30, 1220, 90, yellow), 50) << "the banner's label";
}

// ---- a game played in the window with --record, replayed headless from the script it wrote ----

// The window run is played through the X server's own input (xdotool): a click on the start button, a
// walk to the right, a jump and a punch, then a stop signal. The script's first lines give the command
// that replays it; run as written (the file's name needs quoting in it), it ends in the same report.
// The level plays without waves and with a target, and the player has coins from earlier games: the
// replay must carry all of them over to match.
TEST_F(WindowTest, AGamePlayedWithRecordReplaysHeadlessToTheSameReport) {
    const std::string recorded = (dir_ / "player's run.txt").string();
    std::filesystem::create_directories(dir_ / "played");
    engine::PrefStore::open(dir_ / "played" / engine::PrefStore::fileName)->setInt("total_coins", 450);
    const std::string play = windowed("--width 1920 --height 1080 --scene 1 --seed 12 --no-waves --spawn Dummy@-3 --data-dir " +
                                      (dir_ / "played").string() + " --record \"$rec\" --report " + (dir_ / "window.json").string());
    // The start button's middle is at (960, 400) from the bottom left; the X server counts from the top.
    const RunResult r = onScreen("sh " + file("play.sh", "rec=\"" + recorded + "\"\n" + play + " > " + (dir_ / "window.out").string() +
                                                             " 2>&1 &\n"
                                                             "p=$!\n"
                                                             "until grep -q 'vextral: seed' " + (dir_ / "window.out").string() +
                                                             " || ! kill -0 $p; do sleep 0.1; done\n"
                                                             "xdotool mousemove --sync 960 680 click 1 sleep 0.5\n"
                                                             "xdotool keydown Right sleep 1 keyup Right sleep 0.2\n"
                                                             "xdotool key space sleep 0.8 key z sleep 1\n"
                                                             "kill -TERM $p; wait $p; echo \"window $?\"; cat " + (dir_ / "window.out").string() + "\n"));
    ASSERT_NE(r.out.find("window 0"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("vextral: the run is recorded in " + recorded), std::string::npos) << r.out;

    const std::string script = read("player's run.txt");
    for (const char* line : {" pointer down ", " pointer up ", " key right down\n", " key right up\n", " key space down\n", " key z down\n", " quit\n"})
        EXPECT_NE(script.find(line), std::string::npos) << "no" << line << " in the script:\n" << script;
    const std::size_t command = script.find("# d=$(mktemp -d)");
    ASSERT_NE(command, std::string::npos) << script;
    const std::string replay = script.substr(command + 2, script.find('\n', command) - command - 2);
    const RunResult headless = runShell("cd " + dir_.string() + " && export TMPDIR=" + dir_.string() + " PATH=" +
                                        std::filesystem::path(VEXTRAL_EXE).parent_path().string() + ":$PATH; " + replay +
                                        " --report " + (dir_ / "replay.json").string() + " 2>&1");
    ASSERT_EQ(headless.exitCode, 0) << replay << "\n" << headless.out;

    nlohmann::json inWindow = report("window.json"), replayed = report("replay.json");
    EXPECT_LT(inWindow["player"]["position"][0].get<double>(), -0.5) << "the player did not walk right (world -x)";
    EXPECT_EQ(replayed["prefs"]["total_coins"], 450);
    inWindow.erase("realTime");
    replayed.erase("realTime");
    EXPECT_EQ(inWindow.dump(2), replayed.dump(2));
}

// A recording cut short (by a kill nothing can catch) reads as a script up to its last frame, and its
// replay command holds the frames the run reached.
TEST_F(WindowTest, ARecordingCutShortReadsUpToTheFrameItReached) {
    const std::string recorded = (dir_ / "cut.txt").string();
    onScreen(windowed("--scene 1 --record " + recorded + " " + dataDir()) +
             " & p=$!; sleep 3; xdotool mousemove 960 540 key z; sleep 1; kill -KILL $p; wait $p");
    std::string error;
    const auto script = engine::InputScript::load(recorded, error);
    ASSERT_TRUE(script) << error;
    const std::string text = read("cut.txt");
    const std::size_t count = text.find("--frames ");
    ASSERT_NE(count, std::string::npos) << text;
    const std::uint64_t reached = std::stoull(text.substr(count + 9));
    ASSERT_FALSE(script->events().empty()) << text;
    EXPECT_EQ(script->events().back().kind, engine::InputScript::Event::Kind::KeyUp) << text;
    EXPECT_LT(script->lastFrame(), reached) << text;
}

TEST_F(WindowTest, ARecordingThatCannotBeWrittenFailsTheRun) {
    const RunResult r = onScreen(windowed("--scene 1 --frames 2 --record /nonexistent/run.txt " + dataDir()));
    EXPECT_EQ(r.exitCode, 1) << r.out;
    EXPECT_NE(r.out.find("vextral: cannot write the recording to /nonexistent/run.txt: No such file"), std::string::npos) << r.out;
}

// ---- the success panel's rewarded video and share offer ----

// On a phone's rules, with a video loaded, the success panel offers the double-coins video at its right,
// once the level end's interstitial is over; the share offer stands at its left. The window steps as a
// headless run does, so the headless run's end tells when to take the picture.
TEST_F(WindowTest, ThePhonesSuccessPanelOffersTheDoubleCoinsVideo) {
    const std::string run = "--scene 1 --bot --seed 1 --platform android";
    const std::string trace = (dir_ / "trace.jsonl").string();
    ASSERT_EQ(testing_support::vextral("--headless " + run + " --seconds 40 --trace " + trace + " --data-dir " + (dir_ / "headless").string())
                  .exitCode,
              0);
    int won = -1;
    std::ifstream lines(trace);
    for (std::string line; won < 0 && std::getline(lines, line);) {
        const nlohmann::json e = nlohmann::json::parse(line);
        if (e["event"] == "result") won = e["frame"];
    }
    ASSERT_GT(won, 0) << "the bot clears level 1";
    // A script keeps the run going past the level's end; the end's interstitial runs 3 s.
    const std::string frames = " --frames " + std::to_string(won + 240) + " --input " + file("script.txt", "# no input\n");
    const engine::Texture shot = windowShot(run + frames);
    ASSERT_EQ(shot.width, 1280);
    keepPicture("double-coins.png");
    const auto green = [](std::array<int, 3> c) { return c[1] > 130 && c[0] < 90 && c[2] < 100; };
    EXPECT_GT(pixelsIn(shot, 1480, 270, 1840, 470, green), 3000) << "the double-coins button at the panel's right";
    const auto white = [](std::array<int, 3> c) { return c[0] > 220 && c[1] > 220 && c[2] > 220; };
    EXPECT_GT(pixelsIn(shot, 1500, 380, 1820, 470, white), 100) << "its x2 COINS";
    EXPECT_TRUE(orange(at(shot, 260, 370))) << "the share offer's SHARE button";
    EXPECT_TRUE(orange(at(shot, 720, 390))) << "the NEXT LEVEL button: no ad over the panel";
}

// ---- a dead enemy's dissolve ----

// A Brawler behind the player falls to the power kill 2.7 s in, lies for 2 s and then dissolves over 2 s
// before it goes. Halfway through, where the lying body stood out from the floor it leaves bare, the
// picture is neither: the body shows, faded.
TEST_F(WindowTest, ADeadEnemyDissolvesBeforeItGoes) {
    const std::string script = file("kill.txt", "0 click start_btn\n10 click power_btn\n");
    const auto shotAt = [&](int frames) {
        std::filesystem::remove(dir_ / engine::PrefStore::fileName);  // each run a first launch, with its power kill
        return windowShot("--scene 1 --no-waves --spawn Brawler@2.5,0 --seed 3 --frames " + std::to_string(frames) + " --input " + script);
    };
    const engine::Texture lying = shotAt(270), gone = shotAt(420), dissolving = shotAt(341);
    ASSERT_EQ(dissolving.width, 1280);
    ASSERT_FALSE(lying.empty() || gone.empty());
    keepPicture("dissolve.png");
    const auto differ = [](std::array<int, 3> p, std::array<int, 3> q) {
        return std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) >= 30;
    };
    int body = 0, faded = 0, stillThere = 0;
    for (float y = 340; y < 460; y += 2)
        for (float x = 640; x < 920; x += 2) {
            if (!differ(at(lying, x, y), at(gone, x, y))) continue;
            ++body;
            const bool fromTheFloor = differ(at(dissolving, x, y), at(gone, x, y));
            const bool fromTheBody = differ(at(dissolving, x, y), at(lying, x, y));
            stillThere += fromTheFloor ? 1 : 0;
            faded += fromTheFloor && fromTheBody ? 1 : 0;
        }
    std::printf("the lying body: %d px; halfway through its dissolve %d of them still show, %d of them faded\n", body, stillThere, faded);
    EXPECT_GT(body, 500) << "the lying body, against the bare floor";
    EXPECT_GT(stillThere, body / 2) << "the body is still there";
    EXPECT_GT(faded, body / 3) << "and fading";
}

// ---- the controls page ----

// The controls page opened from the settings, just after punch was rebound to X: its row per action with
// the keys and controller buttons, the status line telling of the swap with kick, and RESET TO DEFAULTS.
TEST_F(WindowTest, TheControlsPageShowsEachActionsKeysAndTheSwapJustMade) {
    const engine::Texture shot = windowShot("--scene main_menu --frames 40 --seed 3 --input " +
                                            file("controls.txt", "10 click settings_btn\n12 click controls_btn\n16 click row_PUNCH\n"
                                                                 "20 key x press\n"));
    ASSERT_EQ(shot.width, 1280);
    keepPicture("controls.png");
    EXPECT_GT(pixelsIn(shot, 760, 960, 1160, 1040, orange), 300) << "the CONTROLS title";
    const auto keyYellow = [](std::array<int, 3> c) { return c[0] > 200 && c[1] > 180 && c[2] > 90 && c[2] < 170; };
    const auto padBlue = [](std::array<int, 3> c) { return c[2] > 200 && c[1] > 170 && c[0] < 190; };
    // Rows are 64 apart from the top one's middle at 848; punch is the fifth, kick the sixth.
    for (const float y : {848.0f, 592.0f, 528.0f, 272.0f}) {
        SCOPED_TRACE("the row at " + std::to_string(static_cast<int>(y)));
        EXPECT_GT(pixelsIn(shot, 300, y - 24, 800, y + 24, bright), 80) << "the action's name";
        EXPECT_GT(pixelsIn(shot, 800, y - 24, 1200, y + 24, keyYellow), 20) << "its key";
        EXPECT_GT(pixelsIn(shot, 1300, y - 24, 1620, y + 24, padBlue), 10) << "its controller button";
    }
    EXPECT_GT(pixelsIn(shot, 460, 185, 1460, 225, keyYellow), 150) << "the status line of the swap";
    EXPECT_TRUE(orange(at(shot, 712, 70))) << "RESET TO DEFAULTS, left of its label";
}

// ---- the house ads against tools/promo_server: the feed's pictures on screen where the ads sit ----

class HouseAdShots : public WindowTest {
protected:
    void SetUp() override {
        if (engine::networkReachability() == engine::NetworkReachability::NotReachable)
            GTEST_SKIP() << "this machine is offline, where the house ads hide themselves";
        ASSERT_TRUE(server_.base().starts_with("http://127.0.0.1:")) << server_.base();
    }
    // A first launch on a content copy that downloads from the server, with no network ad ready; the
    // picture of its last frame.
    engine::Texture launch(const std::string& script, int frames) {
        const std::string content = testing_support::promoContent(dir_, server_.base(), false);
        const RunResult r = onScreen(windowed("--frames " + std::to_string(frames) + " --width 1280 --height 720 --seed 3 --screenshot " +
                                              shotPath() + " " + dataDir() + " --content " + content + " --input " +
                                              file("script.txt", "1 click consent_yes\n" + script)));
        EXPECT_EQ(r.exitCode, 0) << r.out;
        return picture(r.out);
    }
    // The game of the feed whose icon is drawn in the box of half-width `half` around (x, y): its light
    // disc in the middle and its dark ground in the corner; 0 for none.
    static int feedIconAt(const engine::Texture& shot, float x, float y, float half) {
        namespace colours = testing_support::feed_colours;
        for (int n = 1; n <= colours::games; ++n)
            if (colours::near(at(shot, x, y), colours::iconDisc(n)) &&
                colours::near(at(shot, x - half * 0.85f, y - half * 0.85f), colours::iconGround(n)))
                return n;
        return 0;
    }
    testing_support::PromoServerProcess server_{dir_ / "feed", "demo"};
};

// A pause in level 1 with no network interstitial ready: the house interstitial covers the screen with
// the first picture the feed downloaded, its gradient in one game's hue from top to bottom.
TEST_F(HouseAdShots, ThePauseShowsTheHouseInterstitialWithTheDownloadedPicture) {
    const engine::Texture shot = launch("420 click play_btn\n430 click level_1\n520 click start_btn\n530 click pause_btn\n", 560);
    ASSERT_EQ(shot.width, 1280);
    keepPicture("house-interstitial.png");
    namespace colours = testing_support::feed_colours;
    int shown = 0;
    for (int n = 1; n <= colours::games; ++n) {
        bool everywhere = true;
        for (const float y : {1000.0f, 800.0f, 600.0f, 400.0f})
            for (const float x : {300.0f, 960.0f, 1600.0f})
                everywhere = everywhere && colours::near(at(shot, x, y), colours::interstitial(n, (1080 - y) / 1080));
        if (everywhere) shown = n;
    }
    EXPECT_NE(shown, 0) << "no downloaded picture fills the screen; at the middle " << at(shot, 960, 600)[0] << ","
                        << at(shot, 960, 600)[1] << "," << at(shot, 960, 600)[2];
    EXPECT_NE(shown, 6) << "the sixth game is this one, which is never promoted to itself";
}

// The main menu just after the loading bar: the house banner below and the icon ad at the right show
// icons the feed downloaded from their first showing, not the scene's until the banner's next turn.
TEST_F(HouseAdShots, TheMainMenusHouseBannerAndIconAdShowTheDownloadedIcons) {
    const engine::Texture shot = launch("", 400);
    ASSERT_EQ(shot.width, 1280);
    keepPicture("house-banner.png");
    EXPECT_NE(feedIconAt(shot, 628, 48, 36), 0) << "the banner's icon";
    EXPECT_NE(feedIconAt(shot, 1800, 650, 70), 0) << "the icon ad's picture";
}

// ---- the window's class, by which a desktop finds its menu entry and icon ----

TEST_F(WindowTest, TheWindowsClassIsTheDesktopEntrysId) {
    const RunResult r = onScreen(windowed("--scene main_menu --frames 1200 " + dataDir()) + " & p=$!; timeout 20 xdotool search --sync --class " +
                                 VEXTRAL_APP_ID + " >/dev/null && echo found-the-window; kill $p; wait $p");
    EXPECT_NE(r.out.find("found-the-window"), std::string::npos) << r.out;
}
