// Runs from launch, as a player does: the preloading scene, the main menu and on into level 1 and back,
// and out of the game through the exit question. Which panel shows is read from the report's `ui` and
// the trace's "panel" events.
#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "RunVextral.h"
#include "engine/prefs/PrefStore.h"

namespace {

class MenuRunTest : public testing_support::RunnerFixture {
protected:
    std::string tracePath() const { return (dir_ / "trace.jsonl").string(); }
    std::vector<nlohmann::json> trace() const {
        std::ifstream in(dir_ / "trace.jsonl");
        std::vector<nlohmann::json> events;
        for (std::string line; std::getline(in, line);) events.push_back(nlohmann::json::parse(line));
        return events;
    }
    // The frame of the first event of that kind whose fields hold `with`; -1 when there is none.
    static int frameOf(const std::vector<nlohmann::json>& events, const std::string& event, const nlohmann::json& with = {}) {
        for (const auto& e : events) {
            if (e["event"] != event) continue;
            bool matches = true;
            for (const auto& [k, v] : with.items()) matches = matches && e.contains(k) && e[k] == v;
            if (matches) return e["frame"];
        }
        return -1;
    }
    // The names of the panels as they were shown, in order.
    static std::vector<std::string> panelsShown(const std::vector<nlohmann::json>& events) {
        std::vector<std::string> names;
        for (const auto& e : events)
            if (e["event"] == "panel" && e["shown"] == true) names.push_back(e["name"]);
        return names;
    }
    static bool shows(const nlohmann::json& report, const std::string& panel) {
        for (const auto& p : report["ui"])
            if (p == panel) return true;
        return false;
    }
};

// The loading bar holds the menu back for "fake_loading_time_factor" (6 s at first) from the moment it
// opens: after the answer on the first launch, at once on the next.
constexpr int loadingFrames = 6 * 60;

TEST_F(MenuRunTest, TheFirstLaunchAsksForConsentAndTheMenuWaitsTheLoadingTimeAfterTheAnswerTheNextAsksNothing) {
    const nlohmann::json first = run("--frames 500 --trace " + tracePath(), "30 click consent_yes\n");
    auto events = trace();
    EXPECT_EQ(frameOf(events, "panel", {{"name", "ConsentDialog"}, {"shown", true}}), 1) << "the dialog is up at launch";
    const int answered = frameOf(events, "panel", {{"name", "ConsentDialog"}, {"shown", false}});
    EXPECT_EQ(answered, 31) << "the click of the script's frame 30 happens during frame 31";
    // The menu becomes active at the end of frame `menu` and plays from the next one; the bar's time
    // counts from the frame of the answer.
    const int menu = frameOf(events, "scene", {{"name", "main_menu"}});
    EXPECT_GE(menu + 1 - answered, loadingFrames);
    EXPECT_LE(menu + 1 - answered, loadingFrames + 30) << "and not much later";
    EXPECT_EQ(first["scene"], "main_menu");
    EXPECT_EQ(first["ui"], nlohmann::json::array({"MainPanel"}));
    EXPECT_EQ(first["prefs"]["UserConsent"], 1);

    const nlohmann::json second = run("--frames 500 --trace " + tracePath());
    events = trace();
    EXPECT_EQ(frameOf(events, "panel", {{"name", "ConsentDialog"}, {"shown", true}}), -1) << "no dialog the second time";
    const int secondMenu = frameOf(events, "scene", {{"name", "main_menu"}});
    EXPECT_GE(secondMenu + 1, loadingFrames);
    EXPECT_LE(secondMenu + 1, loadingFrames + 30);
    EXPECT_EQ(second["ui"], nlohmann::json::array({"MainPanel"}));
}

// Menu to level 1 by the loading panel, the bot wins it, and the success panel's ways back: "next" opens
// the menu on level selection, "home" on the main panel. The script does the menus, the bot the fight;
// a first run finds when the level is won, the same run again clicks after it.
TEST_F(MenuRunTest, FromTheMenuIntoLevelOneToAWinAndBackByNextOrHome) {
    const std::string toLevelOne = "1 click consent_no\n380 click play_btn\n400 click level_1\n";
    run("--bot --frames 4200 --trace " + tracePath(), toLevelOne);
    const auto events = trace();
    const int won = frameOf(events, "result", {{"won", true}});
    ASSERT_GT(won, 400) << "the bot wins level 1 within the run";
    const std::vector<std::string> road = {"ConsentDialog", "LoadingBar", "MainPanel", "LevelSelection", "LoadingPanel",
                                           "StartPanel",    "IngamePanel", "SuccessPanel"};
    const std::vector<std::string> shown = panelsShown(events);
    auto at = shown.begin();
    for (const std::string& panel : road) {
        at = std::find(at, shown.end(), panel);
        ASSERT_NE(at, shown.end()) << panel << " shows after the one before on the road";
    }

    struct Way {
        const char* button;
        const char* opens;
        const char* closed;
        int level;
    };
    for (const Way w : {Way{"next_btn", "LevelSelection", "MainPanel", 2}, Way{"home_btn", "MainPanel", "LevelSelection", 1}}) {
        forgetTheStore();
        const int click = won + 30;
        const nlohmann::json r = run("--bot --frames " + std::to_string(click + 120),
                                     toLevelOne + std::to_string(click) + " click " + w.button + "\n");
        EXPECT_EQ(r["scene"], "main_menu") << w.button;
        EXPECT_TRUE(shows(r, w.opens)) << w.button << ": " << r["ui"];
        EXPECT_FALSE(shows(r, w.closed)) << w.button << ": " << r["ui"];
        EXPECT_EQ(r["level"], w.level) << w.button;
        EXPECT_EQ(r["prefs"]["levels_unlocked"], 2) << w.button;
    }
}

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

// An unlocked level chosen in the menu is the level played; a script may click a locked level's button,
// which starts nothing.
TEST_F(MenuRunTest, ALevelChosenInTheMenuIsTheLevelPlayedWhenItIsUnlocked) {
    engine::PrefStore::open(dir_ / engine::PrefStore::fileName)->setInt("levels_unlocked", 4);
    const nlohmann::json r = run("--frames 500", "1 click consent_no\n380 click play_btn\n400 click level_4\n");
    EXPECT_EQ(r["scene"], "1");
    EXPECT_EQ(r["level"], 4);
    EXPECT_EQ(r["prefs"]["UserConsent"], 2);

    const nlohmann::json locked = run("--frames 500", "380 click play_btn\n400 click level_5\n");
    EXPECT_EQ(locked["scene"], "main_menu");
    EXPECT_EQ(locked["ui"], nlohmann::json::array({"LevelSelection"}));
    EXPECT_NE(locked["log"].dump().find("level 5 is locked: 4 unlocked"), std::string::npos) << locked["log"];
}

TEST_F(MenuRunTest, TheExitButtonAsksWhetherThePlayerLikesTheGameAndNoQuitsAndTheNextExitQuitsAtOnce) {
    const nlohmann::json r = run("--frames 600", "1 click consent_yes\n380 click exit_btn\n390 click rate_no_btn\n");
    EXPECT_EQ(r["scene"], "main_menu");
    EXPECT_EQ(r["frames"], 391);
    EXPECT_EQ(r["prefs"]["yes_no_rate_us"], 0);

    const nlohmann::json next = run("--frames 600 --trace " + tracePath(), "380 click exit_btn\n");
    EXPECT_EQ(next["frames"], 381) << "the exit quits in the frame of the click";
    EXPECT_EQ(frameOf(trace(), "panel", {{"name", "WantToRate"}, {"shown", true}}), -1) << "no question the second time";
}

}  // namespace
