// Level 1's interface on the game's own content: the HUD finds the touch controls the level's interface
// service brings, counts and the clock show, and the pause panel's buttons hold and release the game.
#include "GameWorld.h"
#include "engine/ui/Widgets.h"
#include "game/ui/IngameGui.h"

namespace {

class LevelHudTest : public testing_support::ContentTest {
protected:
    game::IngameGui& gui() { return *world().findComponent<game::IngameGui>(); }
    const std::string& textAt(const std::string& path) { return world().find(path)->getComponent<engine::Text>()->text; }
};

TEST_F(LevelHudTest, TheHudComesUpWithTheLevelAndThePausePanelHoldsIt) {
    load("1");
    step();
    click("start_btn");
    step(121);
    game::IngameGui& hud = gui();
    EXPECT_TRUE(hud.controls && hud.Joy_stick && hud.Joy_stick_handle && hud.SwapController) << "the touch controls are found";
    EXPECT_EQ(textAt("LevelCanvas/IngamePanel/medic_btn/Badge/Count"), "1");
    EXPECT_EQ(textAt("LevelCanvas/IngamePanel/power_btn/Badge/Count"), "1");
    EXPECT_EQ(textAt("LevelCanvas/IngamePanel/Clock/Text"), "00:02");

    click("pause_btn");
    step();
    EXPECT_EQ(world().time().timeScale(), 0.0f);
    EXPECT_TRUE(world().find("LevelCanvas/PausePanel"));
    click("resume_btn");
    step();
    EXPECT_EQ(world().time().timeScale(), 1.0f);
    EXPECT_FALSE(world().find("LevelCanvas/PausePanel"));

    hud.DeactiveIngamePanel();
    EXPECT_FALSE(world().find("LevelCanvas/IngamePanel"));
    EXPECT_FALSE(hud.Joy_stick->activeSelf());
    hud.setActiveIngamePanel();
    EXPECT_TRUE(world().find("LevelCanvas/IngamePanel"));
    hud.make_controls_false();
    EXPECT_FALSE(hud.controls->activeSelf());
}

TEST_F(LevelHudTest, TheMusicToggleOfThePausePanelMutesAndUnmutes) {
    load("1");
    step();
    click("start_btn");
    step();
    click("pause_btn");
    step();
    click("music_btn");
    step();
    EXPECT_EQ(prefs().getString("Music"), "yes");
    click("music_btn");
    step();
    EXPECT_EQ(prefs().getString("Music"), "no");
}

}  // namespace
