// The window under a virtual X server with Mesa's software renderer: it opens, draws the level and its
// interface, and saves a screenshot.
#include <cstdlib>
#include <span>

#include "RunVextral.h"
#include "engine/net/ImageDecode.h"

namespace {

using testing_support::vextral;

class WindowTest : public testing_support::RunnerFixture {
protected:
    // A run in a 1280 x 720 window on a virtual screen; the picture of its last frame.
    engine::Texture screenshot(const std::string& script) {
        const std::string shot = (dir_ / "shot.png").string();
        std::string args = "--scene 1 --frames 120 --width 1280 --height 720 --seed 3 --screenshot " + shot + " " + dataDir();
        if (!script.empty()) args += " --input " + file("script.txt", script);
        // Display drivers leak a little at exit, outside our reach; sound goes to a dummy device.
        const std::string run = std::string("xvfb-run -a -s '-screen 0 1280x720x24' env LIBGL_ALWAYS_SOFTWARE=1 ") +
                                "SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 " + VEXTRAL_EXE + " " + args;
        const std::string cmd = run + " 2>&1";
        FILE* pipe = popen(cmd.c_str(), "r");
        std::string out;
        char buf[4096];
        while (std::size_t n = fread(buf, 1, sizeof buf, pipe)) out.append(buf, n);
        EXPECT_EQ(pclose(pipe), 0) << out;
        std::printf("%s", out.c_str());  // the frame time, for the record
        std::string error;
        const std::string bytes = read("shot.png");
        auto picture = engine::decodePng(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), error);
        EXPECT_TRUE(picture) << error << "\n" << out;
        return picture ? *picture : engine::Texture{};
    }
    // The colour at a point given in 1920 x 1080 reference coordinates, origin bottom left.
    static std::array<int, 3> at(const engine::Texture& t, float x, float y) {
        const int px = static_cast<int>(x * static_cast<float>(t.width) / 1920.0f);
        const int py = t.height - 1 - static_cast<int>(y * static_cast<float>(t.height) / 1080.0f);
        const std::size_t i = (static_cast<std::size_t>(py) * static_cast<std::size_t>(t.width) + static_cast<std::size_t>(px)) * 4;
        return {t.rgba[i], t.rgba[i + 1], t.rgba[i + 2]};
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

}  // namespace
