// Runs from launch, as a player does: the preloading scene, the main menu and on into level 1, and out of
// the game through the exit question.
#include <fstream>
#include <sstream>

#include "RunVextral.h"

namespace {

class MenuRunTest : public testing_support::RunnerFixture {};

TEST_F(MenuRunTest, TheDemoPlaysFromLaunchThroughTheMenuIntoLevelOne) {
    // The very script `make play` plays without a display, so it stays in step with the menus.
    std::ifstream in(std::string(VEXTRAL_CONTENT_DIR) + "/../tools/play-demo.txt");
    std::stringstream demo;
    demo << in.rdbuf();
    ASSERT_FALSE(demo.str().empty());
    const nlohmann::json r = run("--frames 900 --trace " + (dir_ / "trace.jsonl").string(), demo.str());
    EXPECT_EQ(r["scene"], "1");
    EXPECT_EQ(r["level"], 1);
    EXPECT_EQ(r["player"]["hp"].is_number(), true);
    EXPECT_EQ(r["prefs"]["UserConsent"], 1);
    // The scenes in the order they became active.
    std::ifstream trace(dir_ / "trace.jsonl");
    std::vector<std::string> scenes;
    for (std::string line; std::getline(trace, line);) {
        const auto j = nlohmann::json::parse(line);
        if (j["event"] == "scene") scenes.push_back(j["name"]);
    }
    EXPECT_EQ(scenes, (std::vector<std::string>{"preloading", "main_menu", "1"}));
}

TEST_F(MenuRunTest, ALevelChosenInTheMenuIsTheLevelPlayed) {
    const nlohmann::json r = run("--frames 500", "1 click consent_no\n380 click play_btn\n400 click level_4\n");
    EXPECT_EQ(r["scene"], "1");
    EXPECT_EQ(r["level"], 4);
    EXPECT_EQ(r["prefs"]["UserConsent"], 2);
}

TEST_F(MenuRunTest, TheExitButtonAsksWhetherThePlayerLikesTheGameAndNoQuits) {
    const nlohmann::json r = run("--frames 600", "1 click consent_yes\n380 click exit_btn\n390 click rate_no_btn\n");
    EXPECT_EQ(r["scene"], "main_menu");
    EXPECT_EQ(r["frames"], 391);
    EXPECT_EQ(r["prefs"]["yes_no_rate_us"], 0);
}

}  // namespace
