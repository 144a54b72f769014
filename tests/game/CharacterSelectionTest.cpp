// The character panel of the main menu on the game's content: the stored choice shown with its model on
// the preview stage, browsing, buying with coins, confirming, the weapon panel over it, and the next level
// playing the chosen character.
#include <set>
#include <string>
#include <vector>

#include "GameWorld.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Widgets.h"
#include "game/core/Names.h"
#include "game/meta/SavedKeys.h"
#include "game/meta/character_selection.h"
#include "game/meta/character_selection_player_movement.h"

namespace {

using engine::Entity;
namespace keys = game::keys;

constexpr const char* panelPath = "MenuCanvas/CharacterSelection";

class CharacterSelectionTest : public testing_support::ContentTest {
protected:
    // A path that finds nothing counts as hidden, just like an inactive entity, so an expected
    // false does not prove that the entity exists.
    bool shown(const std::string& path) {
        Entity* e = world().find(path);
        return e && e->activeInHierarchy();
    }
    // Which of the panel's groups and which of the stage's models show, as "group/model" numbers.
    std::string onShow() {
        std::string groups, models;
        // Numbers are appended in ascending order without a separator: "2/2" is group 2 with model
        // 2, "2/" is group 2 with its model hidden, "/" is neither. Two groups left on together
        // would give "12/", so an exact match also proves that the other character is hidden.
        for (int n = 1; n <= 2; ++n) {
            if (shown(std::string(panelPath) + "/Character" + std::to_string(n))) groups += std::to_string(n);
            if (shown("CharacterStage/Slot" + std::to_string(n) + "/Fighter")) models += std::to_string(n);
        }
        return groups + "/" + models;
    }
    // Loads the menu anew each time, so whatever the panel should read from the store has to be
    // set before the call.
    void openPanel() {
        load("main_menu");
        step();
        click("characters_btn");
        step();
    }
    game::character_selection& panel() { return *world().find(panelPath)->getComponent<game::character_selection>(); }
    // Returns the live label, not a copy, so a test can change the very text that the purchase
    // reads its price from.
    engine::Text& price(int n) {
        return *world().find(std::string(panelPath) + "/Character" + std::to_string(n) + "/Locked/Price")->getComponent<engine::Text>();
    }
    int stored(const std::string& key) { return prefs().getInt(key); }
};

TEST_F(CharacterSelectionTest, AFreshStoreOwnsAndSelectsCharacterOneAndShowsItsModelInFrontOfTheCanvas) {
    openPanel();
    EXPECT_EQ(stored(keys::charactersUnlocked(1)), 1);
    EXPECT_EQ(stored(keys::character_sel), 1);
    EXPECT_EQ(onShow(), "1/1");
    EXPECT_TRUE(shown(std::string(panelPath) + "/Character1/Unlocked"));
    EXPECT_FALSE(shown(std::string(panelPath) + "/Character1/Locked"));
    EXPECT_FALSE(shown("MenuCanvas/MainPanel"));
    // In this mode the canvas lies on a plane before the camera, which lets the model stand in
    // front of it; an overlay canvas would be drawn over the model.
    EXPECT_EQ(world().find("MenuCanvas")->getComponent<engine::Canvas>()->renderMode, engine::CanvasRenderMode::ScreenSpaceCamera);

    // Character 2 is not owned until bought: its group offers the price and the buy button.
    click("next_character_btn");
    EXPECT_EQ(stored(keys::charactersUnlocked(2)), 0);
    EXPECT_TRUE(shown(std::string(panelPath) + "/Character2/Locked"));
    EXPECT_FALSE(shown(std::string(panelPath) + "/Character2/Unlocked"));
}

TEST_F(CharacterSelectionTest, BrowsingWrapsBothWaysAndLeavesTheStoredChoiceAlone) {
    openPanel();
    // Each row starts where the one before ended, so the order matters. From character 1, prev
    // wraps to 2 and prev again gives 1; next then goes to 2 and wraps to 1.
    const struct {
        const char* button;
        const char* then;
    } presses[] = {{"prev_character_btn", "2/2"}, {"prev_character_btn", "1/1"}, {"next_character_btn", "2/2"},
                   {"next_character_btn", "1/1"}, {"name_btn_2", "2/2"},         {"name_btn_1", "1/1"}};
    for (const auto& p : presses) {
        click(p.button);
        EXPECT_EQ(onShow(), p.then) << "after " << p.button;
    }
    EXPECT_EQ(stored(keys::character_sel), 1);
}

TEST_F(CharacterSelectionTest, BuyingCharacterTwoOwnsAndSelectsItAndLeavesTheChange) {
    prefs().setInt(keys::total_coins, 200);
    openPanel();
    click("next_character_btn");
    // The price comes from the content's label, so the test holds for other prices: with a label
    // of 150, 200 coins would leave 50. The check below stops the test when 200 coins cannot cover
    // it, since the purchase would then be refused.
    const int cost = std::stoi(price(2).text);
    ASSERT_LE(cost, 200);
    click("buy_btn");
    EXPECT_EQ(stored(keys::charactersUnlocked(2)), 1);
    EXPECT_EQ(stored(keys::character_sel), 2);
    EXPECT_EQ(stored(keys::total_coins), 200 - cost);
    EXPECT_EQ(onShow(), "2/2");
    EXPECT_TRUE(shown(std::string(panelPath) + "/Character2/Unlocked"));
    EXPECT_FALSE(shown(std::string(panelPath) + "/Character2/Locked"));
    EXPECT_EQ(world().find(std::string(panelPath) + "/CoinsBox/Value")->getComponent<engine::Text>()->text, std::to_string(200 - cost));
}

TEST_F(CharacterSelectionTest, TooFewCoinsChangeNothingStoredAndShowTheNoticeOverTheStage) {
    // The balance must stay below the price in the content, which is not checked here. The
    // purchase test needs that price to be 200 at most, so it has to lie above 100 and no higher
    // than 200.
    prefs().setInt(keys::total_coins, 100);
    openPanel();
    click("next_character_btn");
    click("buy_btn");
    EXPECT_EQ(stored(keys::charactersUnlocked(2)), 0);
    EXPECT_EQ(stored(keys::character_sel), 1);
    EXPECT_EQ(stored(keys::total_coins), 100);
    EXPECT_TRUE(shown(std::string(panelPath) + "/NotEnoughCoins"));
    // The group stays on while the model is hidden: the model stands in front of the canvas and
    // would otherwise cover the notice. Dismissing the notice brings it back.
    EXPECT_EQ(onShow(), "2/");
    click("not_enough_ok_btn");
    EXPECT_FALSE(shown(std::string(panelPath) + "/NotEnoughCoins"));
    EXPECT_EQ(onShow(), "2/2");
}

TEST_F(CharacterSelectionTest, APriceLabelThatIsNoWholeNumberOfCoinsBuysNothing) {
    prefs().setInt(keys::total_coins, 500);
    openPanel();
    click("next_character_btn");
    // 500 coins would cover the amounts a lenient parser could find here, so a refusal is due to
    // the label alone. Stopping at the first odd character would read 1 from "1e2" and 150 from
    // "150 coins"; taking off -20 would raise the balance to 520.
    for (const char* label : {"", "-20", "1e2", "150 coins"}) {
        price(2).text = label;
        click("buy_btn");
        EXPECT_EQ(stored(keys::charactersUnlocked(2)), 0) << '"' << label << '"';
        EXPECT_EQ(stored(keys::character_sel), 1);
        EXPECT_EQ(stored(keys::total_coins), 500);
        EXPECT_FALSE(shown(std::string(panelPath) + "/NotEnoughCoins"));
    }
}

TEST_F(CharacterSelectionTest, AStoredSelectionOutsideTheListShowsCharacterOneAndIsLogged) {
    // Past the list the panel says so; below 1 the store's checked reader already has (once a run).
    const struct {
        int stored;
        const char* logged;
    } cases[] = {{3, "character number is wrongly selected: 3"},
                 {0, "the stored 'character_sel_1' holds 0, which the game cannot use"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        log_.clear();
        prefs().setInt(keys::character_sel, c.stored);
        openPanel();
        EXPECT_EQ(onShow(), "1/1");
        EXPECT_EQ(panel().current_character, 1);
        // The bad number is replaced in the store too, not just on screen.
        EXPECT_EQ(stored(keys::character_sel), 1);
        EXPECT_TRUE(log_.contains(c.logged));
    }
}

TEST_F(CharacterSelectionTest, ConfirmingStoresTheCharacterAndTheNextLevelPlaysIt) {
    prefs().setInt(keys::total_coins, 1000);
    openPanel();
    click("name_btn_2");
    click("buy_btn");
    // Buying has already stored character 2. Browsing to 1 and back stores nothing but ends with 2
    // on show, which is the character select_btn confirms before it closes the panel.
    click("name_btn_1");
    click("name_btn_2");
    click("select_btn");
    EXPECT_EQ(stored(keys::character_sel), 2);
    EXPECT_FALSE(shown(panelPath));
    EXPECT_TRUE(shown("MenuCanvas/MainPanel"));
    EXPECT_EQ(onShow(), "/");

    load("1");
    ASSERT_NE(player(), nullptr);
    EXPECT_EQ(player()->name(), "Player2");
}

TEST_F(CharacterSelectionTest, TheModelHidesUnderTheWeaponPanelAndComesBackWhenItCloses) {
    openPanel();
    click("next_character_btn");
    click("character_weapons_btn");
    EXPECT_TRUE(shown("MenuCanvas/WeaponSelection"));
    EXPECT_EQ(onShow(), "2/");
    // Closing, the weapon panel sends the character panel this.
    click("weapon_back_btn");
    world().find(panelPath)->sendMessage(game::menu_messages::make_character_enable);
    EXPECT_EQ(onShow(), "2/2");
}

TEST_F(CharacterSelectionTest, TheModelHidesUnderTheStoreAndComesBackWhenItCloses) {
    openPanel();
    click("next_character_btn");
    click("character_store_btn");
    EXPECT_TRUE(shown("MenuCanvas/StorePanel"));
    EXPECT_EQ(onShow(), "2/");
    click("store_back_btn");
    EXPECT_FALSE(shown("MenuCanvas/StorePanel"));
    EXPECT_EQ(onShow(), "2/2");
    // Over the main panel no model was showing, and none shows after.
    click("character_back_btn");
    click("store_btn");
    click("store_back_btn");
    EXPECT_EQ(onShow(), "/");
}

// The canvas draws on its plane while the panel shows, whatever lies over it, and over the world again
// once the panel closes, by either of its buttons.
TEST_F(CharacterSelectionTest, TheMenuCanvasLeavesItsPlaneWhenThePanelCloses) {
    // Finds the canvas afresh on each call, because openPanel() reloads the scene in every round
    // and a pointer from the first round could be stale.
    auto mode = [&] { return world().find("MenuCanvas")->getComponent<engine::Canvas>()->renderMode; };
    for (const char* close : {"character_back_btn", "select_btn"}) {
        SCOPED_TRACE(close);
        openPanel();
        click("character_weapons_btn");
        click("weapon_back_btn");
        EXPECT_EQ(mode(), engine::CanvasRenderMode::ScreenSpaceCamera);
        click(close);
        EXPECT_TRUE(shown("MenuCanvas/MainPanel"));
        EXPECT_EQ(mode(), engine::CanvasRenderMode::ScreenSpaceOverlay);
    }
}

TEST_F(CharacterSelectionTest, BackHidesTheModelsAndTheStageIsFoundAgainNextTime) {
    openPanel();
    click("character_back_btn");
    EXPECT_TRUE(shown("MenuCanvas/MainPanel"));
    EXPECT_EQ(onShow(), "/");
    // No reload in between: the second opening has to find and show the stage that the first
    // closing hid.
    click("characters_btn");
    EXPECT_EQ(onShow(), "1/1");
}

TEST_F(CharacterSelectionTest, EachShowingTheModelComesDownLandsAndRunsToItsMark) {
    // openPanel() is not used because it steps a frame after the click, which could move the
    // fighter before its starting position is read.
    load("main_menu");
    step();
    click("characters_btn");
    Entity* fighter = world().find("CharacterStage/Slot1/Fighter");
    Entity* mark = world().find("CharacterStage/Slot1/Mark");
    ASSERT_TRUE(fighter && mark);
    const engine::Vec3 placed = fighter->transform().position();
    auto* animator = fighter->getComponent<engine::Animator>();
    for (int showing = 1; showing <= 2; ++showing) {
        SCOPED_TRACE(showing);
        std::vector<std::string> states;
        for (int frame = 0; frame < 240; ++frame) {
            // The state is read before each step, so the first one is caught too, and repeats are
            // folded: Fall, Fall, Land becomes Fall, Land. All four states have to be reached
            // within the 240 frames.
            const std::string state = animator->currentState().str();
            if (!state.empty() && (states.empty() || states.back() != state)) states.push_back(state);
            step();
        }
        EXPECT_EQ(states, (std::vector<std::string>{"Fall", "Land", "Run", "Idle"}));
        // The recording keeps earlier plays, so the count is a running total: 1 after the first
        // showing, 2 after the second.
        std::size_t landings = 0;
        for (const auto& play : engine::AudioSystem::of(world()).recording()->plays())
            landings += play.clip.str() == "drop" && play.entity.str() == "Fighter" ? 1 : 0;
        EXPECT_EQ(landings, static_cast<std::size_t>(showing)) << "one landing sound a showing";
        const engine::Vec3 at = fighter->transform().position();
        EXPECT_NEAR(at.x, mark->transform().position().x, 0.25f);
        EXPECT_FALSE(fighter->getComponent<game::character_selection_player_movement>()->is_running);
        // Shown again, it starts over from where it was placed.
        click("next_character_btn");
        // Hiding the model and showing it again must put it back at exactly the position read
        // before the first run, or the second round would not replay the same four states.
        click("prev_character_btn");
        EXPECT_EQ(fighter->transform().position(), placed);
    }
}

}  // namespace
