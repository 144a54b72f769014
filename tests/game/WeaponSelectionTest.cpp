// The weapon panel of the main menu (the weapon on show, buying it, its upgrade bars and clip-size blips) and
// the selected weapon in the player's hand.
#include <cmath>
#include <string>
#include <vector>

#include "GameWorld.h"
#include "engine/audio/AudioSystem.h"
#include "engine/data/Reflect.h"
#include "engine/math/Quat.h"
#include "engine/ui/Widgets.h"
#include "game/core/UnitAnimator.h"
#include "game/input/Control_Switcher.h"
#include "game/meta/Weapon_selection.h"
#include "game/meta/inventory.h"
#include "game/core/UnitState.h"
#include "game/player/PlayerCombat.h"
#include "game/player/weapon_equip.h"

namespace {

using engine::Entity;

constexpr const char* panel = "MenuCanvas/WeaponSelection";

class WeaponPanelTest : public testing_support::ContentTest {
protected:
    void openPanel() {
        load("main_menu");
        step();
        click("weapons_btn");
    }
    // An entity of the menu, shown or not.
    Entity* at(const std::string& path) {
        const std::size_t slash = path.find('/');
        Entity* root = world().find(path.substr(0, slash));
        Entity* e = root && slash != std::string::npos ? root->findChild(path.substr(slash + 1)) : root;
        EXPECT_TRUE(e) << path;
        return e;
    }
    bool shown(const std::string& path) {
        Entity* e = at(path);
        return e && e->activeInHierarchy();
    }
    std::string card(int n) const { return std::string(panel) + "/Weapon" + std::to_string(n); }
    // The weapon whose card shows; 0 for none, -1 for several.
    int cardShown() {
        int found = 0;
        for (int n = 1; n <= 6; ++n)
            if (shown(card(n))) found = found ? -1 : n;
        return found;
    }
    std::string text(const std::string& path) { return at(path)->getComponent<engine::Text>()->text; }
    std::string sprite(const std::string& path) { return at(path)->getComponent<engine::Image>()->sprite; }
    float fill(const std::string& path) { return at(path)->getComponent<engine::Image>()->fill(); }
    void press(const std::string& path) { at(path)->getComponent<engine::Button>()->press(); }
};

TEST_F(WeaponPanelTest, AFreshStoreOwnsAndSelectsWeaponOneWithEveryStatAtLevelOne) {
    openPanel();
    EXPECT_EQ(cardShown(), 1);
    EXPECT_EQ(prefs().getInt("weapons_unlocked_1"), 1);
    EXPECT_EQ(prefs().getInt("weapon_sel_1"), 1);
    EXPECT_TRUE(shown(card(1) + "/Unlocked"));
    EXPECT_FALSE(shown(card(1) + "/Locked"));
    EXPECT_EQ(text(card(1) + "/Name"), "Pistol");
    for (const char* stat : {"damage", "zoom", "stability", "clipsize"}) EXPECT_EQ(prefs().getInt(std::string("weapon_1_") + stat), 1) << stat;
    for (const char* bar : {"Damage", "Zoom", "Stability"}) EXPECT_FLOAT_EQ(fill(card(1) + "/Upgrades/" + bar + "/Bar/Fill"), 0.2f) << bar;
    EXPECT_EQ(sprite(std::string(panel) + "/Names/name_1"), "weapon_name_red");
    EXPECT_EQ(sprite(std::string(panel) + "/Names/name_2"), "weapon_name_black");
}

TEST_F(WeaponPanelTest, BuyingWeaponThreeOwnsSelectsAndShowsItAndPaysFromTheBalance) {
    prefs().setInt("total_coins", 600);
    openPanel();
    click("name_3");
    ASSERT_EQ(cardShown(), 3);
    EXPECT_TRUE(shown(card(3) + "/Locked"));
    EXPECT_EQ(text(card(3) + "/Locked/Price"), "500");
    EXPECT_EQ(prefs().getInt("weapon_sel_1"), 1) << "browsing does not select";

    click("buy_btn");
    EXPECT_EQ(prefs().getInt("weapons_unlocked_3"), 1);
    EXPECT_EQ(prefs().getInt("weapon_sel_1"), 3);
    EXPECT_EQ(prefs().getInt("current_weapon"), 3);
    EXPECT_EQ(prefs().getInt("total_coins"), 100);
    EXPECT_EQ(cardShown(), 3);
    EXPECT_TRUE(shown(card(3) + "/Unlocked"));
    EXPECT_FALSE(shown(card(3) + "/Locked"));
    EXPECT_EQ(text(std::string(panel) + "/CoinsBox/Value"), "100");
    EXPECT_EQ(text("MenuCanvas/MainPanel/CoinsBox/Value"), "100") << "the main panel's coins follow the purchase";
}

TEST_F(WeaponPanelTest, TooFewCoinsChangeNothingStoredAndShowTheNotice) {
    prefs().setInt("total_coins", 499);
    openPanel();
    click("name_3");
    const auto before = prefs().entries();
    click("buy_btn");
    EXPECT_EQ(prefs().entries(), before);
    EXPECT_TRUE(shown(std::string(panel) + "/NotEnough"));
    EXPECT_EQ(cardShown(), 3);
    click("ok_btn");
    EXPECT_FALSE(shown(std::string(panel) + "/NotEnough"));
}

TEST_F(WeaponPanelTest, TheArrowsWrapAroundTheSixWeaponsAndOnlyMarkTheNameOnShow) {
    openPanel();
    const struct {
        const char* from;
        const char* arrow;
        int shows;
    } cases[] = {{"name_6", "next_btn", 1}, {"name_1", "prev_btn", 6}, {"name_4", "next_btn", 5}, {"name_4", "prev_btn", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " " + c.arrow);
        click(c.from);
        click(c.arrow);
        EXPECT_EQ(cardShown(), c.shows);
        for (int n = 1; n <= 6; ++n)
            EXPECT_EQ(sprite(std::string(panel) + "/Names/name_" + std::to_string(n)),
                      n == c.shows ? "weapon_name_red" : "weapon_name_black");
    }
    EXPECT_EQ(prefs().getInt("weapon_sel_1"), 1);
}

TEST_F(WeaponPanelTest, SelectOnAnOwnedWeaponStoresItAsTheSelection) {
    prefs().setInt("weapons_unlocked_5", 1);
    openPanel();
    click("name_5");
    ASSERT_TRUE(shown(card(5) + "/Unlocked"));
    click("confirm_btn");
    EXPECT_EQ(prefs().getInt("weapon_sel_1"), 5);
    EXPECT_FALSE(prefs().hasKey("current_weapon")) << "only a purchase writes it";
    EXPECT_EQ(sprite(card(5) + "/Unlocked/confirm_btn"), "weapon_name_red");
}

TEST_F(WeaponPanelTest, AStoredSelectionPastTheListShowsWeaponOneAndIsLogged) {
    prefs().setInt("weapon_sel_1", 7);
    openPanel();
    EXPECT_EQ(cardShown(), 1);
    EXPECT_TRUE(log_.contains("weapon number is wrongly selected"));
    EXPECT_EQ(prefs().getInt("weapon_sel_1"), 1);
}

TEST_F(WeaponPanelTest, AnUpgradeOnThePanelRaisesTheBarPaysAndOffersTheNextLevel) {
    prefs().setInt("total_coins", 1000);
    openPanel();
    const std::string damage = card(1) + "/Upgrades/Damage";
    const std::string price = text(damage + "/Price");
    ASSERT_FALSE(price.empty());
    auto& sounds = *engine::AudioSystem::of(world()).recording();
    sounds.clear();
    press(damage + "/upgrade_btn");
    ASSERT_EQ(sounds.plays().size(), 1u);
    EXPECT_EQ(sounds.plays().back().clip.str(), "click") << "the menu's button sound";
    EXPECT_EQ(prefs().getInt("weapon_1_damage"), 2);
    EXPECT_FLOAT_EQ(fill(damage + "/Bar/Fill"), 0.4f);
    EXPECT_EQ(prefs().getInt("total_coins"), 1000 - std::stoi(price));
    EXPECT_EQ(text(std::string(panel) + "/CoinsBox/Value"), std::to_string(1000 - std::stoi(price)));
    EXPECT_GT(std::stoi(text(damage + "/Price")), std::stoi(price)) << "upgrades cost more with the level";
    EXPECT_EQ(prefs().getInt("weapon_1_zoom"), 1) << "one stat at a time";
}

TEST_F(WeaponPanelTest, TheClipSizeBlipsShowTheStoredLevelAndFollowItsUpgrade) {
    prefs().setInt("weapon_2_clipsize", 2);
    prefs().setInt("weapons_unlocked_2", 1);
    prefs().setInt("weapon_sel_1", 2);
    prefs().setInt("total_coins", 5000);
    openPanel();
    const std::string clip = card(2) + "/Upgrades/ClipSize";
    EXPECT_TRUE(shown(clip + "/Blips/Blip1"));
    EXPECT_TRUE(shown(clip + "/Blips/Blip2"));
    EXPECT_FALSE(shown(clip + "/Blips/Blip3"));
    EXPECT_TRUE(shown(clip + "/upgrade_btn"));

    press(clip + "/upgrade_btn");
    EXPECT_EQ(prefs().getInt("weapon_2_clipsize"), 3);
    EXPECT_TRUE(shown(clip + "/Blips/Blip3")) << "the blips follow the upgrade at once";
    EXPECT_FALSE(shown(clip + "/upgrade_btn")) << "3 is the final clip size";
    EXPECT_EQ(text(clip + "/Price"), "");
}

// Stands for the character panel: counts the messages that bring its preview model back.
class CharacterPanelProbe : public engine::Component {
public:
    static inline int enabled = 0;
    void make_character_enable() { ++enabled; }
    static void reflect(engine::TypeBuilder<CharacterPanelProbe>& t) {
        t.method("make_character_enable", &CharacterPanelProbe::make_character_enable);
    }
};

TEST_F(WeaponPanelTest, ClosingThePanelBringsTheCharacterModelBackOnlyWhenTheCharacterPanelIsOpen) {
    engine::registerComponent<CharacterPanelProbe>("CharacterPanelProbe");
    resources().addScene("panels", R"({"entities": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Characters", "components": [{"type": "CharacterPanelProbe"}]},
      {"name": "Weapons", "components": [{"type": "Weapon_selection", "fields": {
        "guns": [null, "Canvas/Weapons/Gun1"], "character_selection_panel": "Canvas/Characters"}}],
       "children": [{"name": "Gun1"}]}]}]})");
    for (const bool characterPanelOpen : {true, false}) {
        SCOPED_TRACE(characterPanelOpen);
        CharacterPanelProbe::enabled = 0;
        load("panels");
        world().find("Canvas/Characters")->setActive(characterPanelOpen);
        Entity* weapons = world().find("Canvas/Weapons");
        weapons->getComponent<game::Weapon_selection>()->back_pressed();
        EXPECT_FALSE(weapons->activeSelf());
        EXPECT_EQ(CharacterPanelProbe::enabled, characterPanelOpen ? 1 : 0);
    }
}

// A bar of its own, to pin the levels' arithmetic apart from the panel's prices.
constexpr const char* barScene = R"({"entities": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Bar", "components": [{"type": "Image", "fields": {"type": "Filled", "fillAmount": 0}}]},
    {"name": "Price", "components": [{"type": "Text"}]},
    {"name": "Buy", "components": [{"type": "Image"}]},
    {"name": "Short", "active": false, "components": [{"type": "Image"}]},
    {"name": "Stat", "components": [{"type": "inventory", "fields": {
      "inventory_name": "damage", "weapon_number": 4, "final_value": 3, "upgrade_prices": [0, 0, 100, 250],
      "upgrade_price_text": "Canvas/Price", "upgrade_btn": "Canvas/Buy", "not_enough_coinobj": "Canvas/Short",
      "bar_image": "Canvas/Bar"}}]}]}]})";

class UpgradeBarTest : public testing_support::ContentTest {
protected:
    void openBar(int level, int coins) {
        prefs().setInt("weapon_4_damage", level);
        prefs().setInt("total_coins", coins);
        resources().addScene("bar", barScene);
        load("bar");
        step();
    }
    game::inventory& bar() { return *world().find("Canvas/Stat")->getComponent<game::inventory>(); }
    std::string priceText() { return world().find("Canvas/Price")->getComponent<engine::Text>()->text; }
    bool shown(const char* name) { return world().find("Canvas")->findChild(name)->activeInHierarchy(); }
};

TEST_F(UpgradeBarTest, TheFinalLevelFillsItsShareHidesTheButtonAndAFurtherPressBuysNothing) {
    openBar(2, 300);
    EXPECT_EQ(priceText(), "250");
    bar().upgrade_pressed();
    EXPECT_EQ(prefs().getInt("weapon_4_damage"), 3);
    EXPECT_FLOAT_EQ(world().find("Canvas/Bar")->getComponent<engine::Image>()->fill(), 0.6f);
    EXPECT_FALSE(shown("Buy"));
    EXPECT_EQ(priceText(), "");
    EXPECT_EQ(prefs().getInt("total_coins"), 50);

    const auto before = prefs().entries();
    bar().upgrade_pressed();
    EXPECT_EQ(prefs().entries(), before);
}

TEST_F(UpgradeBarTest, APriceThatIsNoWholeNumberOfCoinsBuysNothing) {
    for (const char* price : {"-100", "", "ten"}) {
        SCOPED_TRACE(price);
        openBar(1, 1000);
        world().find("Canvas/Price")->getComponent<engine::Text>()->text = price;
        const auto before = prefs().entries();
        bar().upgrade_pressed();
        EXPECT_EQ(prefs().entries(), before);
        EXPECT_FALSE(shown("Short")) << "it is no price, not too high a one";
    }
}

TEST_F(UpgradeBarTest, TooFewCoinsShowTheNoticeAndKeepTheLevel) {
    openBar(1, 99);
    bar().upgrade_pressed();
    EXPECT_EQ(prefs().getInt("weapon_4_damage"), 1);
    EXPECT_EQ(prefs().getInt("total_coins"), 99);
    EXPECT_TRUE(shown("Short"));
}

TEST_F(UpgradeBarTest, APriceListShorterThanTheLevelsOffersNoLevelAndSaysWhichDisplay) {
    prefs().setInt("weapon_4_damage", 2);
    resources().addScene("short", R"({"entities": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Buy", "components": [{"type": "Image"}]},
      {"name": "Stat", "components": [{"type": "inventory", "fields": {"inventory_name": "damage", "weapon_number": 4,
        "final_value": 5, "upgrade_prices": [0, 0, 100], "upgrade_btn": "Canvas/Buy"}}]}]}]})");
    load("short");
    step();
    EXPECT_FALSE(world().find("Canvas")->findChild("Buy")->activeInHierarchy());
    EXPECT_TRUE(log_.contains("inventory on 'Stat'"));
    EXPECT_TRUE(log_.contains("upgrade_prices has no price for level 3"));
}

TEST_F(UpgradeBarTest, AStatNoWeaponKeepsFailsTheLoadNamingTheFileAndTheField) {
    resources().addScene("typo", R"({"entities": [{"name": "Stat", "components": [{"type": "inventory", "fields": {
      "inventory_name": "speed"}}]}]})");
    EXPECT_FALSE(world().scenes().loadNow("typo"));
    EXPECT_TRUE(log_.contains("typo")) << "the file";
    EXPECT_TRUE(log_.contains("inventory_name")) << "the field";
    EXPECT_TRUE(prefs().entries().empty());
}

// The player's hand: the six models under it, the bridge's events and the stored selection.
class HandWeaponTest : public testing_support::ContentTest {
protected:
    Entity& spawnPlayer(const char* templ = "Player1") {
        resources().addScene("empty", R"({"entities": []})");
        load("empty");
        Entity* p = world().spawn(templ);
        EXPECT_TRUE(p);
        step();
        return *p;
    }
    static std::vector<int> modelsShown(Entity& player) {
        std::vector<int> shownModels;
        for (int n = 1; n <= 6; ++n)
            if (player.findChild("Model/ArmFront/Hand/Weapon" + std::to_string(n))->activeInHierarchy()) shownModels.push_back(n);
        return shownModels;
    }
    static void bridgeEvent(Entity& player, const char* event) { player.sendMessage(engine::Name(event)); }
};

TEST_F(HandWeaponTest, TheBridgeShowsTheSelectedModelWhileTheWeaponButtonsShowAndHidesItAgain) {
    prefs().setInt("weapon_sel_1", 4);
    for (const char* fighter : {"Player1", "Player2"}) {
        SCOPED_TRACE(fighter);
        Entity& player = spawnPlayer(fighter);
        EXPECT_EQ(modelsShown(player), std::vector<int>{});

        game::Control_Switcher::current_Controles = 1;
        bridgeEvent(player, "Show_Weapon_In_Hnad");
        EXPECT_EQ(modelsShown(player), std::vector<int>{}) << "not while the combat buttons show";

        game::Control_Switcher::current_Controles = 2;
        bridgeEvent(player, "Show_Weapon_In_Hnad");
        EXPECT_EQ(modelsShown(player), std::vector<int>{4});
        bridgeEvent(player, "Hide_Weapon_In_Hnad");
        EXPECT_EQ(modelsShown(player), std::vector<int>{});

        // The bridge's other event reaches the player by its tag, whatever the buttons.
        game::Control_Switcher::current_Controles = 1;
        bridgeEvent(player, "Show_Weapon");
        EXPECT_EQ(modelsShown(player), std::vector<int>{4});
    }
}

// In a fight the player's sword clips send the bridge's events: the chosen weapon is in the hand for the
// length of a swing while the weapon buttons show, and never with the combat buttons.
TEST_F(HandWeaponTest, ASwordSwingHoldsTheChosenWeaponForItsLengthWhileTheWeaponButtonsShow) {
    prefs().setInt("weapon_sel_1", 3);
    for (const int controls : {2, 1}) {
        SCOPED_TRACE(controls);
        resources().addScene("floor", R"({"entities": [{"template": "Arena0", "name": "Arena0"}]})");
        load("floor");
        Entity* spawned = world().spawn("Player1", {0, 0.1f, 0}, engine::Quat::identity());
        ASSERT_TRUE(spawned);
        Entity& player = *spawned;
        step(30);  // landed and standing
        game::Control_Switcher::current_Controles = controls;  // the level starts on the combat buttons
        player.getComponent<game::PlayerCombat>()->CombatInputEvent(game::INPUTACTION::SWORDATTACK);
        step(6);
        EXPECT_EQ(modelsShown(player), controls == 2 ? std::vector<int>{3} : std::vector<int>{}) << "mid-swing";
        step(60);
        EXPECT_EQ(modelsShown(player), std::vector<int>{}) << "after the swing";
    }
}

TEST_F(HandWeaponTest, AStoredWeaponPastTheHandModelsIsLoggedAndTheFirstIsHeld) {
    prefs().setInt("weapon_sel_1", 9);
    Entity& player = spawnPlayer();
    EXPECT_EQ(player.getComponent<game::weapon_equip>()->weapon_no_to_equip, 1);
    EXPECT_TRUE(log_.contains("weapon number is wrongly selected: 9"));
    player.getComponent<game::weapon_equip>()->Show_Weapon();
    EXPECT_EQ(modelsShown(player), std::vector<int>{1});
}

TEST_F(HandWeaponTest, TheWaveEndVoiceIsOneOfThePlayersLines) {
    Entity& player = spawnPlayer();
    auto& rec = *engine::AudioSystem::of(world()).recording();
    rec.clear();
    player.sendMessage(engine::Name("Player_Voice_WaveEnd"));
    ASSERT_EQ(rec.plays().size(), 1u);
    const std::string clip = rec.plays().back().clip.str();
    EXPECT_TRUE(clip == "player_wave_end_1" || clip == "player_wave_end_2") << clip;

    // Without lines there is nothing to say, and nothing is read past the list.
    player.getComponent<game::weapon_equip>()->PlayerVoiceNotes.clear();
    player.sendMessage(engine::Name("Player_Voice_WaveEnd"));
    EXPECT_EQ(rec.plays().size(), 1u);
}

TEST_F(HandWeaponTest, OnlyTheSecondCharacterTurnsItsHandWeapons) {
    const engine::Quat turned = engine::Quat::euler(2.364f, -2.097f, -110.0f);
    resources().addScene("held", R"({"entities": [{"name": "Held", "rotation": [0, 0, 30],
      "components": [{"type": "rotate_weapon"}]}]})");
    for (const int character : {1, 2, 3}) {
        SCOPED_TRACE(character);
        prefs().setInt("character_sel_1", character);
        load("held");
        step();
        const engine::Quat expected = character == 2 ? turned : engine::Quat::euler(0, 0, 30);
        const engine::Quat actual = world().find("Held")->transform().localRotation();
        EXPECT_NEAR(std::abs(engine::Quat::dot(actual, expected)), 1.0f, 1e-5f);
    }
}

}  // namespace
