// Level 1's interface on the game's own content: the HUD finds the touch controls the level's interface
// service brings, counts and the clock show, the pause panel's buttons hold and release the game, and the
// ways out reach the main menu.
#include "GameWorld.h"
#include "engine/ui/Widgets.h"
#include "game/core/HealthSystem.h"
#include "game/meta/main_menu_1.h"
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
    EXPECT_EQ(world().find("LevelCanvas/PausePanel/Box/music_btn")->getComponent<engine::Image>()->sprite, "music_off")
        << "the button passes itself, and its icon follows";
    click("music_btn");
    step();
    EXPECT_EQ(prefs().getString("Music"), "no");
}

// Home and next leave through the loading panel for the main menu, which opens where each asks.
TEST_F(LevelHudTest, HomeAndNextReachTheMainMenuThroughTheLoadingPanel) {
    struct Case {
        const char* button;
        const char* menuPanel;
    };
    for (const Case& c : {Case{"home_btn", "main_menu_panel"}, Case{"next_btn", "level_selection_panel"}}) {
        load("1");
        step();
        click("start_btn");
        step();
        if (std::string(c.button) == "home_btn") {
            click("pause_btn");
        } else {
            gui().game_ended(true);
        }
        step();
        click(c.button);
        for (int i = 0; i < 1200 && world().scenes().activeScene().name != "main_menu"; ++i) step();
        ASSERT_EQ(world().scenes().activeScene().name, "main_menu") << c.button;
        step(2);
        const auto* menu = world().findComponent<game::main_menu_1>();
        ASSERT_TRUE(menu);
        const engine::Entity* panel = c.menuPanel == std::string("main_menu_panel") ? menu->main_menu_panel.get() : menu->level_selection_panel.get();
        EXPECT_TRUE(panel && panel->activeSelf()) << c.button << " opens " << c.menuPanel;
        EXPECT_FALSE(game::IngameGui::home_btn) << "the menu has read the way back";
        EXPECT_FALSE(game::main_menu_1::coming_from_inner_scene);
    }
}

// The consumable buttons of level 1 with an empty stock open its store panel and take nothing; its close
// button gives the level back. With one pack the medic heals and leaves none.
TEST_F(LevelHudTest, AnEmptyConsumableOpensTheLevelsStoreAndOnePackIsUsedUp) {
    for (const char* button : {"medic_btn", "power_btn"}) {
        prefs().setInt("Player_Medic", 0);
        prefs().setInt("Intant_Power_Kill", 0);
        load("1");
        step();
        click("start_btn");
        step();
        click(button);
        step();
        EXPECT_TRUE(world().find("LevelCanvas/StorePanel")) << button;
        EXPECT_EQ(prefs().getInt("Player_Medic"), 0) << button;
        EXPECT_EQ(prefs().getInt("Intant_Power_Kill"), 0) << button;
        click("close_store_btn");
        step();
        EXPECT_FALSE(world().find("LevelCanvas/StorePanel")) << button;
    }

    prefs().setInt("Player_Medic", 1);
    load("1");
    step();
    click("start_btn");
    step();
    auto* health = player()->getComponent<game::HealthSystem>();
    health->CurrentHp = 30;
    click("medic_btn");
    step();
    EXPECT_EQ(health->CurrentHp, health->MaxHp);
    EXPECT_EQ(prefs().getInt("Player_Medic"), 0);
    EXPECT_EQ(textAt("LevelCanvas/IngamePanel/medic_btn/Badge/Count"), "0");
    EXPECT_FALSE(world().find("LevelCanvas/StorePanel"));
}

}  // namespace
