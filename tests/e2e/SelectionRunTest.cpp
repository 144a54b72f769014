// What is chosen in the menu is what the level plays with: a run from launch buys the second fighter, buys
// and selects a weapon, buys power kills in the store and plays level 1; the report names the fighter's
// template and the weapon, and the coins paid are the prices of what was bought.
#include <string>

#include "RunVextral.h"

namespace {

class SelectionRunTest : public testing_support::RunnerFixture {};

TEST_F(SelectionRunTest, TheFighterAndWeaponBoughtInTheMenuPlayTheLevelAndTheStoresPacksAreInIt) {
    // A development build starts with coins enough for all of it; the first run only reads that balance.
    // Each launch holds the menu back for its loading time (6 s) first.
    const std::string toMenu = "1 click consent_no\n";
    const nlohmann::json before = run("--dev --frames 380", toMenu);
    const int coins = before["prefs"]["total_coins"];
    const int powerKills = before["prefs"].value("Intant_Power_Kill", 0);

    const nlohmann::json report = run("--dev --frames 1000",
                                      "390 click characters_btn\n"
                                      "400 click name_btn_2\n"
                                      "410 click buy_btn\n"
                                      "420 click select_btn\n"
                                      "430 click weapons_btn\n"
                                      "440 click name_3\n"
                                      "450 click buy_btn\n"
                                      "460 click weapon_back_btn\n"
                                      "470 click store_btn\n"
                                      "480 click power_offer_3\n"
                                      "490 click store_back_btn\n"
                                      "500 click play_btn\n"
                                      "510 click level_1\n");
    EXPECT_EQ(report["scene"], "1");
    EXPECT_EQ(report["prefs"]["characters_unlocked_2"], 1);
    EXPECT_EQ(report["prefs"]["character_sel_1"], 2);
    EXPECT_EQ(report["prefs"]["weapons_unlocked_3"], 1);
    EXPECT_EQ(report["prefs"]["weapon_sel_1"], 3);
    EXPECT_EQ(report["prefs"]["Intant_Power_Kill"], powerKills + 3);
    EXPECT_EQ(report["prefs"]["total_coins"], coins - 150 - 500 - 200) << "the fighter, the weapon and the pack";
    ASSERT_TRUE(report.contains("player")) << report.dump(2);
    EXPECT_EQ(report["player"]["template"], "Player2");
    EXPECT_EQ(report["player"]["weapon"], 3);
}

}  // namespace
