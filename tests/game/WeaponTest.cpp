// Weapons and pickups: a weapon's wear, the reach of a weapon pickup, picking a weapon up, swinging it
// until it breaks, and the health pickup; on the level's real content, with weapons of the test's own.
#include <cmath>
#include <string>
#include <vector>

#include "FightTrace.h"
#include "PlayerFixture.h"
#include "GameWorld.h"
#include "game/core/HealthSystem.h"
#include "game/core/UnitState.h"
#include "game/input/InputManager.h"
#include "game/player/HealthPickup.h"
#include "game/player/PlayerCombat.h"
#include "game/player/Weapon.h"
#include "game/player/WeaponPickup.h"

namespace {

using engine::Vec3;
using game::DamageObject;
using game::DEGENERATETYPE;
using game::INPUTACTION;
using game::PlayerCombat;
using game::UNITSTATE;
using game::Weapon;
using testing_support::FightTrace;

template <class Case>
    requires requires(const Case& c) { std::string(c.name); }
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// ---- the record's wear ----

struct WearCase {
    const char* name;
    DEGENERATETYPE type;
    int timesToUse;
    int afterHit;             // uses left after one onHitSomething
    bool hitSoundsLikeBreak;  // the record's hit sound is then the break sound
};

class WeaponWearTest : public ::testing::TestWithParam<WearCase> {};

TEST_P(WeaponWearTest, AHitWearsOnlyWeaponsWornOnHitsAndTheLastHitSoundsLikeBreaking) {
    const WearCase& c = GetParam();
    Weapon w;
    w.degenerateType = c.type;
    w.timesToUse = c.timesToUse;
    w.damageObject.hitSFX = "WeaponHit";
    w.breakSound = "WeaponBreak";
    w.onHitSomething();
    EXPECT_EQ(w.timesToUse, c.afterHit);
    EXPECT_EQ(w.damageObject.hitSFX, c.hitSoundsLikeBreak ? "WeaponBreak" : "WeaponHit");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WeaponWearTest,
    ::testing::Values(WearCase{"OnHitThreeToTwo", DEGENERATETYPE::DEGENERATEONHIT, 3, 2, false},
                      WearCase{"OnHitTwoToOne", DEGENERATETYPE::DEGENERATEONHIT, 2, 1, true},
                      WearCase{"OnHitNeverBelowZero", DEGENERATETYPE::DEGENERATEONHIT, 0, 0, false},
                      WearCase{"OnUseUntouchedByHits", DEGENERATETYPE::DEGENERATEONUSE, 3, 3, false},
                      WearCase{"OnUseAtOneSoundsLikeBreaking", DEGENERATETYPE::DEGENERATEONUSE, 1, 1, true}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST(WeaponUseTest, AUseTakesOneAndNeverGoesBelowZero) {
    Weapon w;
    w.timesToUse = 1;
    w.useWeapon();
    EXPECT_EQ(w.timesToUse, 0);
    w.useWeapon();
    EXPECT_EQ(w.timesToUse, 0);
}

// ---- a weapon pickup's reach, on a bare player ----

// Stands in for the player's combat: hears what the pickup tells it.
class ReachProbe : public engine::Component {
public:
    std::vector<std::string> heard;
    void ItemInRange(engine::Entity*) { heard.emplace_back("in"); }
    void ItemOutOfRange(engine::Entity*) { heard.emplace_back("out"); }
    static void reflect(engine::TypeBuilder<ReachProbe>& t) {
        t.method("ItemInRange", &ReachProbe::ItemInRange).method("ItemOutOfRange", &ReachProbe::ItemOutOfRange);
    }
};

class PickupReachTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        engine::registerComponent<ReachProbe>("ReachProbe");
        loadScene("reach", R"({"entities": [
            {"name": "Player", "tag": "Player", "components": [{"type": "ReachProbe"}]},
            {"name": "Pickup", "position": [5, 0, 0], "components": [{"type": "WeaponPickup", "fields": {"pickUpRange": 1.0}}]}]})");
        step();
    }
    engine::Entity& pickup() { return *world().find("Pickup"); }
    std::vector<std::string>& heard() { return world().find("Player")->getComponent<ReachProbe>()->heard; }
    void moveTo(float x) {
        pickup().transform().setPosition({x, 0, 0});
        step();
    }
};

TEST_F(PickupReachTest, ExactlyAtTheRangeIsNeitherInNorOut) {
    moveTo(1.0f);
    EXPECT_TRUE(heard().empty()) << "coming to the edge sends nothing";
    moveTo(0.5f);
    moveTo(1.0f);
    EXPECT_EQ(heard(), std::vector<std::string>{"in"}) << "going back to the edge sends nothing";
    moveTo(1.5f);
    moveTo(0.99f);
    EXPECT_EQ(heard(), (std::vector<std::string>{"in", "out", "in"}));
}

// ---- picking up, swinging and breaking, on the level ----

// A damageable thing that records the hit sound of every blow it takes.
class SoundTarget : public engine::Component, public game::IDamagable<DamageObject> {
public:
    std::vector<std::string> hitSounds;
    void Hit(const DamageObject& d) override { hitSounds.push_back(d.hitSFX); }
};

class WeaponPlayTest : public player_fixture::PlayerOnLevelOne {
protected:
    WeaponPlayTest() {
        engine::registerComponent<SoundTarget>("SoundTarget");
        resources().addTemplate("Target", R"({"name": "Target", "layer": "Enemy", "components": [
            {"type": "BoxCollider", "fields": {"size": [0.5, 3, 0.5]}}, {"type": "SoundTarget"}]})");
        // Three uses each, one worn by swings, one by hits; a swing lasts 0.4 s and lands at 0.18 s.
        for (const char* wear : {"DEGENERATEONUSE", "DEGENERATEONHIT"})
            resources().addTemplate(wear, std::string(R"({"name": "Pickup", "components": [{"type": "WeaponPickup", "fields": {
                "pickUpRange": 1.0, "SFX": "ItemPickup",
                "weapon": {"weaponName": "Stick", "playerHandModel": "Weapon1", "WeaponEndState": "WeaponDebris",
                           "timesToUse": 3, "degenerateType": ")") + wear + R"(",
                           "useSound": "WeaponSwing", "breakSound": "WeaponBreak",
                           "damageObject": {"animTrigger": "WeaponSwing", "damage": 20, "duration": 0.4,
                                            "hitSFX": "WeaponHit", "CollSize": 1.1, "collDistance": 0.85, "collHeight": 1.1}}}}]})");
        resources().addTemplate("Medkit", R"({"name": "Medkit", "components": [
            {"type": "HealthPickup", "fields": {"RestoreHP": 30, "pickupSFX": "HealthPickup", "pickUpRange": 0.8}}]})");
    }
    Vec3 floorAhead(float distance) {
        Vec3 p = inFront(distance);
        p.y = 0;
        return p;
    }
    engine::Entity* place(const char* templateName, float distance) {
        engine::Entity* e = world().spawn(templateName, floorAhead(distance), engine::Quat::identity());
        step();
        return e;
    }
    SoundTarget& targetAhead() { return *place("Target", 0.8f)->getComponent<SoundTarget>(); }
    // Picks up the pickup of `wear` lying at the player's feet and waits for the pick-up move to end.
    void pickUp(const char* wear) {
        place(wear, 0.3f);
        press(INPUTACTION::PUNCH);
        seconds(0.35f);
        ASSERT_TRUE(combat().currentWeapon) << "picked up";
    }
    // One swing, and the time for it to end.
    void swing() {
        press(INPUTACTION::PUNCH);
        ASSERT_EQ(state(), UNITSTATE::USEWEAPON);
        seconds(0.45f);
    }
    int debris() {
        int n = 0;
        for (const engine::Entity* e : world().roots()) n += e->name().starts_with("WeaponDebris");
        return n;
    }
    engine::Entity* hand() { return player()->findChild("Model/ArmFront/Hand"); }

};

TEST_F(WeaponPlayTest, APunchInReachPicksTheWeaponUpAfterAFifthOfASecondAndPutsItInTheHand) {
    engine::Ref<engine::Entity> pickup = place("DEGENERATEONUSE", 0.3f);
    ASSERT_TRUE(combat().itemInRange);
    press(INPUTACTION::PUNCH);
    EXPECT_EQ(state(), UNITSTATE::PICKUPITEM);
    seconds(0.15f);
    EXPECT_FALSE(combat().currentWeapon) << "not yet";
    seconds(0.1f);
    ASSERT_TRUE(combat().currentWeapon);
    EXPECT_EQ(combat().currentWeapon->weaponName, "Stick");
    EXPECT_EQ(combat().GetCurrentWeapon()->damageObject.inflictor.get(), player());
    EXPECT_TRUE(PlayerCombat::pickedUpItemInHand);
    EXPECT_FALSE(pickup) << "the pickup is gone";
    EXPECT_EQ(sounds("ItemPickup"), 1);
    ASSERT_TRUE(hand());
    ASSERT_TRUE(combat().currentWeapon->handModelCopy);
    EXPECT_EQ(combat().currentWeapon->handModelCopy->parent(), hand());
    seconds(0.1f);
    EXPECT_EQ(state(), UNITSTATE::IDLE);
}

TEST_F(WeaponPlayTest, LeavingReachWithinTheFifthOfASecondPicksNothingUpAndKeepsTheHandFree) {
    engine::Ref<engine::Entity> pickup = place("DEGENERATEONUSE", 0.3f);
    press(INPUTACTION::PUNCH);
    seconds(0.1f);
    pickup->transform().setPosition(floorAhead(3));
    seconds(0.3f);
    EXPECT_FALSE(combat().itemInRange);
    EXPECT_FALSE(combat().currentWeapon);
    EXPECT_TRUE(pickup) << "still lying there";
    EXPECT_FALSE(PlayerCombat::pickedUpItemInHand) << "the swap control stays usable";
}

TEST_F(WeaponPlayTest, ALevelPlayedAgainStartsWithTheHandFree) {
    pickUp("DEGENERATEONUSE");
    ASSERT_TRUE(PlayerCombat::pickedUpItemInHand);
    loadWithoutWaves("1");
    step(2);
    EXPECT_FALSE(PlayerCombat::pickedUpItemInHand) << "the swap control is usable in the new level";
}

TEST_F(WeaponPlayTest, AHitDuringThePickUpCancelsIt) {
    combat().HitableStates.push_back(UNITSTATE::PICKUPITEM);
    engine::Ref<engine::Entity> pickup = place("DEGENERATEONUSE", 0.3f);
    press(INPUTACTION::PUNCH);
    seconds(0.1f);
    combat().Hit(DamageObject(5, world().spawn("Target", floorAhead(1), engine::Quat::identity())));
    seconds(0.5f);
    EXPECT_FALSE(combat().currentWeapon);
    EXPECT_TRUE(pickup);
}

// The level's own player, as its template has it: neither picking a weapon up nor swinging one keeps a
// blow off.
TEST_F(WeaponPlayTest, TheLevelsPlayerTakesBlowsWhilePickingUpAndWhileSwingingAWeapon) {
    engine::Entity* attacker = world().spawn("Target", floorAhead(1), engine::Quat::identity());
    place("DEGENERATEONUSE", 0.3f);
    press(INPUTACTION::PUNCH);
    seconds(0.1f);
    ASSERT_EQ(state(), UNITSTATE::PICKUPITEM);
    const int full = health().CurrentHp;
    combat().Hit(DamageObject(5, attacker));
    EXPECT_EQ(health().CurrentHp, full - 5) << "hit while picking up";
    seconds(0.6f);

    pickUp("DEGENERATEONHIT");
    press(INPUTACTION::PUNCH);
    seconds(0.1f);
    ASSERT_EQ(state(), UNITSTATE::USEWEAPON);
    combat().Hit(DamageObject(5, attacker));
    EXPECT_EQ(health().CurrentHp, full - 10) << "hit while swinging";
}

TEST_F(WeaponPlayTest, ACarriedWeaponSwingsInsteadOfPunchingAndInsteadOfPickingUpAnother) {
    pickUp("DEGENERATEONHIT");
    place("DEGENERATEONUSE", 0.3f);
    swing();
    EXPECT_EQ(trace_->texts("attack", "input"), std::vector<std::string>{"WEAPONATTACK"});
    EXPECT_EQ(trace_->texts("attack", "trigger"), std::vector<std::string>{"WeaponSwing"});
    EXPECT_EQ(sounds("WeaponSwing"), 1);
    EXPECT_EQ(combat().currentWeapon->degenerateType, DEGENERATETYPE::DEGENERATEONHIT) << "kept its own";
    EXPECT_FALSE(PlayerCombat::pickedUpItemInHand) << "a swing frees the swap control";
}

struct UseWearCase {
    const char* name;
    bool withTarget;
};

class WeaponWornOnUseTest : public WeaponPlayTest, public ::testing::WithParamInterface<UseWearCase> {};

TEST_P(WeaponWornOnUseTest, BreaksAfterItsThirdSwingWhetherOrNotItHit) {
    pickUp("DEGENERATEONUSE");
    const engine::Ref<engine::Entity> handCopy = combat().currentWeapon->handModelCopy;
    if (GetParam().withTarget) targetAhead();
    swing();
    swing();
    EXPECT_EQ(combat().currentWeapon->timesToUse, 1);
    press(INPUTACTION::PUNCH);
    seconds(0.3f);
    ASSERT_TRUE(combat().currentWeapon) << "breaks when the swing ends";
    seconds(0.15f);
    EXPECT_FALSE(combat().currentWeapon);
    EXPECT_EQ(sounds("WeaponBreak"), 1);
    EXPECT_EQ(debris(), 1) << "the remains fall where the hand was";
    EXPECT_FALSE(handCopy) << "the hand copy is gone";
    EXPECT_EQ(trace_->texts("weapon", "change"), (std::vector<std::string>{"equipped", "broken"}));
    press(INPUTACTION::PUNCH);
    EXPECT_EQ(state(), UNITSTATE::PUNCH) << "the punch is a punch again";
}

INSTANTIATE_TEST_SUITE_P(Cases, WeaponWornOnUseTest,
                         ::testing::Values(UseWearCase{"Whiffing", false}, UseWearCase{"Hitting", true}),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(WeaponPlayTest, AWeaponWornOnHitsWearsOnlyOnHitsAndItsLastHitPlaysTheBreakSound) {
    pickUp("DEGENERATEONHIT");
    for (int i = 0; i < 4; ++i) swing();
    EXPECT_EQ(combat().currentWeapon->timesToUse, 3) << "whiffs do not wear";
    SoundTarget& target = targetAhead();
    swing();
    swing();
    EXPECT_EQ(combat().currentWeapon->timesToUse, 1);
    swing();
    EXPECT_FALSE(combat().currentWeapon) << "broken after the swing at one use left";
    EXPECT_EQ(target.hitSounds, (std::vector<std::string>{"WeaponHit", "WeaponHit", "WeaponBreak"}));
    EXPECT_EQ(sounds("WeaponBreak"), 0) << "a weapon worn on hits breaks with its hit's sound alone";
    EXPECT_EQ(debris(), 1);
}

// ---- the health pickup ----

struct HealCase {
    const char* name;
    int hpBefore;
    int hpAfter;
};

class HealthPickupTest : public WeaponPlayTest, public ::testing::WithParamInterface<HealCase> {};

TEST_F(WeaponPlayTest, AHealthPickupLeavesAFallenPlayerDeadAndStaysWhereItIs) {
    engine::Ref<engine::Entity> medkit = place("Medkit", 2);
    health().CurrentHp = 0;
    medkit->transform().setPosition(floorAhead(0.2f));
    step(3);
    EXPECT_EQ(health().CurrentHp, 0);
    EXPECT_TRUE(medkit);
}

TEST_P(HealthPickupTest, HealsWithinTheMaximumOnTouchAndIsGoneAtTheEndOfThatFrame) {
    engine::Ref<engine::Entity> medkit = place("Medkit", 2);
    health().CurrentHp = GetParam().hpBefore;
    step(5);
    EXPECT_EQ(health().CurrentHp, GetParam().hpBefore) << "out of reach";
    medkit->transform().setPosition(floorAhead(0.2f));
    step();
    EXPECT_EQ(health().CurrentHp, GetParam().hpAfter);
    EXPECT_FALSE(medkit) << "gone at the end of the frame that healed";
    EXPECT_EQ(sounds("HealthPickup"), 1);
    EXPECT_TRUE(trace_->of("attack").empty()) << "no input needed";
}

INSTANTIATE_TEST_SUITE_P(Cases, HealthPickupTest,
                         ::testing::Values(HealCase{"Hurt", 50, 80}, HealCase{"NearlyFull", 90, 100},
                                           HealCase{"Full", 100, 100}),
                         [](const auto& tested) { return std::string(tested.param.name); });

}  // namespace
