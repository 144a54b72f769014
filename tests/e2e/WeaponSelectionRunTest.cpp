// The weapon chosen in the menu is the one the player holds in the level: a run buys and selects a weapon on
// the weapon panel, plays level 1, and its report names the fighter's template and the weapon.
#include <string>

#include "RunVextral.h"

namespace {

class WeaponSelectionRunTest : public testing_support::RunnerFixture {};

TEST_F(WeaponSelectionRunTest, TheWeaponBoughtInTheMenuIsTheOneTheLevelsPlayerHolds) {
    // A development build starts with coins enough for any weapon.
    const nlohmann::json report = run("--dev --frames 560",
                                      "1 click consent_no\n"
                                      "380 click weapons_btn\n"
                                      "390 click name_3\n"
                                      "400 click buy_btn\n"
                                      "410 click weapon_back_btn\n"
                                      "420 click play_btn\n"
                                      "430 click level_1\n");
    EXPECT_EQ(report["scene"], "1");
    EXPECT_EQ(report["prefs"]["weapons_unlocked_3"], 1);
    EXPECT_EQ(report["prefs"]["weapon_sel_1"], 3);
    ASSERT_TRUE(report.contains("player")) << report.dump(2);
    EXPECT_EQ(report["player"]["template"], "Player1");
    EXPECT_EQ(report["player"]["weapon"], 3);
}

}  // namespace
