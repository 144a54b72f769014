// The unit vocabulary, interpolation, attack records, health and the health bars.
#include <string>
#include <vector>

#include "GameWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Widgets.h"
#include "game/core/DamageObject.h"
#include "game/core/HealthBar.h"
#include "game/core/health_bar_controller.h"
#include "game/core/HealthSystem.h"
#include "game/core/MathUtilities.h"

namespace {

using game::DIRECTION;
using game::HealthSystem;

// Going by the sign of x, an input as small as 0.01 already turns the unit. Exactly zero keeps the
// facing it had, so both facings are tried with it.
TEST(FacingTest, HorizontalInputTurnsIntoAFacing) {
    struct Case {
        float x;
        DIRECTION before, after;
    };
    for (const Case& c : {Case{0.01f, DIRECTION::Left, DIRECTION::Right}, Case{-0.01f, DIRECTION::Right, DIRECTION::Left},
                          Case{0.0f, DIRECTION::Left, DIRECTION::Left}, Case{0.0f, DIRECTION::Right, DIRECTION::Right},
                          Case{1.0f, DIRECTION::Right, DIRECTION::Right}})
        EXPECT_EQ(game::facingFromInput(c.x, c.before), c.after) << c.x;
    EXPECT_TRUE(game::isFacing(DIRECTION::Right));
    EXPECT_FALSE(game::isFacing(DIRECTION::Up));
    EXPECT_FALSE(game::isFacing(DIRECTION::Down));
    EXPECT_FALSE(game::isFacing(static_cast<DIRECTION>(0)));
}

// The sine is taken of the raw factor and the clamp comes after it. Sinerp with factor 2 reaches
// sin(pi) = 0 and returns the start value 0, where a factor clamped first would give 10. With
// factor -1 the sine is -1, which the clamp raises to 0.
TEST(MathUtilitiesTest, EasedInterpolationsClampTheirFactor) {
    using namespace game::MathUtilities;
    struct Case {
        const char* what;
        float got, want;
    };
    for (const Case& c : {Case{"Sinerp(0, 10, 2): sin(pi) is 0", Sinerp(0, 10, 2), 0}, Case{"Coserp(0, 10, 1)", Coserp(0, 10, 1), 10},
                          Case{"CoSinLerp(0, 10, 0.5)", CoSinLerp(0, 10, 0.5f), 5}, Case{"Sinerp below 0", Sinerp(0, 10, -1), 0},
                          Case{"Coserp above the range", Coserp(2, 4, 3), 4}, Case{"CoSinLerp at 1", CoSinLerp(-5, 5, 1), 5},
                          Case{"Sinerp(0, 10, 1)", Sinerp(0, 10, 1), 10}})
        EXPECT_NEAR(c.got, c.want, 1e-5) << c.what;
}

// The box centre is the attacker's position moved by collDistance along the facing and by
// collHeight upwards. From x = 2, Right gives 2 - 0.8 = 1.2 and Left gives 2 + 0.8 = 2.8. Extents
// are half sizes: CollSize 1 becomes 0.5 in x, the depth argument 0.6 becomes 0.3 in z.
TEST(DamageObjectTest, ConstructionDefaultsAndTheHitBoxInFrontOfTheAttacker) {
    const game::DamageObject d(7, nullptr);
    EXPECT_EQ(d.damage, 7);
    EXPECT_FLOAT_EQ(d.duration, 1.0f);
    EXPECT_FLOAT_EQ(d.comboResetTime, 0.5f);
    EXPECT_TRUE(d.animTrigger.empty() && d.hitSFX.empty());
    EXPECT_FALSE(d.knockDown || d.slowMotionEffect || d.DefenceOverride || d.isGroundAttack);
    game::DamageObject punch;
    punch.CollSize = 1;
    punch.collDistance = 0.8f;
    punch.collHeight = 1.2f;
    // Facing Right (-1) puts the box towards world -x, screen right.
    const engine::Bounds box = punch.hitBox({2, 0, 1}, DIRECTION::Right, 0.6f);
    EXPECT_NEAR(box.center.x, 1.2f, 1e-6);
    EXPECT_NEAR(box.center.y, 1.2f, 1e-6);
    EXPECT_NEAR(box.extents.x, 0.5f, 1e-6);
    EXPECT_NEAR(box.extents.z, 0.3f, 1e-6);
    EXPECT_NEAR(punch.hitBox({2, 0, 1}, DIRECTION::Left, 0.6f).center.x, 2.8f, 1e-6);
}

// Records what reaches a unit, in order: deaths, boss bar updates and health events.
std::vector<std::string> trace;

// Sits on the units and on the interface entity alike. Cutting std::to_string to four characters
// keeps two decimals and drops the rest unrounded, so the expected strings can be compared
// exactly.
class DeathListener : public engine::Component {
public:
    void Death() { trace.push_back("Death"); }
    void UpdateBossHealthBar(float f) { trace.push_back("boss bar " + std::to_string(f).substr(0, 4)); }
    static void reflect(engine::TypeBuilder<DeathListener>& t) {
        t.method("Death", &DeathListener::Death).method("UpdateBossHealthBar", &DeathListener::UpdateBossHealthBar);
    }
};

class HealthTest : public testing_support::GameTest {
protected:
    // The trace is global and outlives a test, so it is emptied before this test's events are
    // heard.
    HealthTest() {
        engine::registerComponent<DeathListener>("TestDeathListener");
        trace.clear();
        heard = HealthSystem::onHealthChange.subscribe([](float f, engine::Entity* e) {
            trace.push_back("event " + std::to_string(f).substr(0, 4) + " " + e->name());
        });
    }
    engine::Subscription heard;
    // Starts the unit at full health and derives is_enemy from the tag. is_player and is_Boss keep
    // their defaults, so a test that depends on them sets them itself.
    HealthSystem* unit(const std::string& name, int hp, const char* tag = "Enemy") {
        engine::Entity* e = world().createEntity(name);
        e->setTag(engine::Name(tag));
        e->addComponent<DeathListener>();
        auto* h = e->addComponent<HealthSystem>();
        h->MaxHp = h->CurrentHp = hp;
        h->is_enemy = std::string(tag) == "Enemy";
        return h;
    }
};

// Five hit points minus 8 would be -3; the clamp holds the value at 0 and the event reports that
// clamped fraction. The slow motion and the Z freeze are set up first so that the death has
// something to undo.
TEST_F(HealthTest, AnOverkillEndsAtZeroWithOneDeathAndTheEventLast) {
    HealthSystem* h = unit("thug", 5);
    auto* rb = h->entity().addComponent<engine::Rigidbody>();
    rb->setConstraints(engine::RigidbodyConstraints::FreezePositionZ | engine::RigidbodyConstraints::FreezeRotation);
    world().time().setTimeScale(0.1f);
    h->SubstractHealth(8);
    EXPECT_EQ(h->CurrentHp, 0);
    EXPECT_TRUE(h->isDead());
    EXPECT_EQ(trace, (std::vector<std::string>{"Death", "event 0.00 thug"}));
    EXPECT_FLOAT_EQ(world().time().timeScale(), 1.0f) << "an enemy's death restores the time scale";
    EXPECT_EQ(rb->constraints, engine::RigidbodyConstraints::FreezeRotation) << "it may fall and slide but not tumble";
    step(3);
    EXPECT_EQ(trace.size(), 2u) << "the per-frame check does not announce it again";
    h->SubstractHealth(1);  // a blow on the dead unit announces the death again, before and after the clamp
    EXPECT_EQ(trace, (std::vector<std::string>{"Death", "event 0.00 thug", "Death", "Death", "event 0.00 thug"}));
}

// The event still carries CurrentHp / MaxHp, 10 / 10 = 1.00 for both hits, and even the 40 points
// that would otherwise kill send no Death.
TEST_F(HealthTest, AnInvulnerableUnitKeepsItsHitPointsButStillReportsEveryHit) {
    HealthSystem* h = unit("statue", 10);
    h->invulnerable = true;
    h->SubstractHealth(4);
    h->SubstractHealth(40);
    EXPECT_EQ(h->CurrentHp, 10);
    EXPECT_EQ(trace, (std::vector<std::string>{"event 1.00 statue", "event 1.00 statue"}));
}

// With 40 hit points, 10 damage leaves 30 / 40 = 0.75. The boss carries a DeathListener too, so
// the single "boss bar" line shows that the update reaches just one of the two. is_Boss_Done is
// static, so the first check relies on no earlier boss death being left in it.
TEST_F(HealthTest, ABossUpdatesItsBarBeforeDyingAndItsDeathIsRemembered) {
    engine::Entity* gui = world().createEntity("Ingamegui");
    gui->setTag(engine::Name("Ingamegui"));
    gui->addComponent<DeathListener>();
    HealthSystem* boss = unit("boss", 40);
    boss->is_Boss = true;
    boss->SubstractHealth(10);
    EXPECT_EQ(trace, (std::vector<std::string>{"boss bar 0.75", "event 0.75 boss"}));
    EXPECT_FALSE(HealthSystem::is_Boss_Done);
    trace.clear();
    boss->SubstractHealth(30);
    EXPECT_EQ(trace, (std::vector<std::string>{"boss bar 0.00", "Death", "event 0.00 boss"}));
    EXPECT_TRUE(HealthSystem::is_Boss_Done);
}

// AddHealth clamps at both ends: 20 + 100 stays 20, and 20 - 50 stops at 0 without a Death.
// SubstractHealth(-5) then starts on 0 and announces the death once before raising the value to 5;
// as it does not end on 0, no second announcement follows.
TEST_F(HealthTest, HealingStaysInRangeAndNeverAnnouncesADeath) {
    HealthSystem* h = unit("hero", 20, "Player");
    h->is_player = true;
    h->AddHealth(100);
    EXPECT_EQ(h->CurrentHp, 20);
    h->AddHealth(-50);
    EXPECT_EQ(h->CurrentHp, 0);
    h->SubstractHealth(-5);  // negative damage heals
    EXPECT_EQ(h->CurrentHp, 5);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "Death"), 1) << "only the blow on 0 hit points announced it";
}

TEST_F(HealthTest, AnEnemyAtZeroWithoutAnAnnouncementIsAnnouncedOnTheNextFrame) {
    HealthSystem* h = unit("ghost", 10);
    // Writing the field directly goes round SubstractHealth, so the per-frame check has to notice
    // the zero. The second step shows that it remembers having announced it.
    h->CurrentHp = 0;
    step();
    step();
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "Death"), 1);
}

class HealthBarTest : public HealthTest {
protected:
    engine::Image* image(const std::string& name) { return world().createEntity(name)->addComponent<engine::Image>(); }
};

TEST_F(HealthBarTest, APlayerBarShowsOnlyThePlayer) {
    auto* bar = world().createEntity("bar")->addComponent<game::HealthBar>();
    bar->isPlayer = true;
    bar->player_image_bar_to_fill = image("fill");
    unit("thug", 10)->SubstractHealth(5);
    EXPECT_FLOAT_EQ(bar->player_image_bar_to_fill->fillAmount, 1.0f);
    unit("hero", 10, "Player")->SubstractHealth(3);
    EXPECT_FLOAT_EQ(bar->player_image_bar_to_fill->fillAmount, 0.7f);
}

// The thug's 10 - 4 gives 0.6, which the hero's hit must not replace with 0.1. After the thug's
// death 110 frames at 60 per second are about 1.83 s, so the bar is still up; 15 more make 2.08 s,
// past the delay.
TEST_F(HealthBarTest, TheEnemyBarShowsTheLastEnemyHitAndHidesTwoSecondsAfterItDies) {
    auto* bar = world().createEntity("bar")->addComponent<game::HealthBar>();
    bar->enemy_image_bar_to_fill = image("fill");
    bar->enemy_grey_bar = image("grey");
    bar->enemy_grey_bar->setEnabled(false);
    engine::Entity* slider = world().createEntity("slider");
    bar->HpSlider = slider->addComponent<engine::Slider>();
    bar->nameField = world().createEntity("name")->addComponent<engine::Text>();
    bar->nameField->text = "Thug";
    HealthSystem* thug = unit("thug", 10);
    thug->SubstractHealth(4);
    EXPECT_TRUE(bar->enemy_grey_bar->enabled());
    EXPECT_FLOAT_EQ(bar->enemy_image_bar_to_fill->fillAmount, 0.6f);
    unit("hero", 10, "Player")->SubstractHealth(9);
    EXPECT_FLOAT_EQ(bar->enemy_image_bar_to_fill->fillAmount, 0.6f) << "the player is not shown on the enemy bar";
    thug->SubstractHealth(6);
    step(110);
    EXPECT_TRUE(slider->activeSelf());
    step(15);
    EXPECT_FALSE(slider->activeSelf());
    EXPECT_FALSE(bar->enemy_grey_bar->enabled());
    EXPECT_TRUE(bar->nameField->text.empty());
}

// The value is a percentage held to 0..100, and each message sets the bar anew. The scale is value
// / 100 and x is -1.5 * (1 - scale), which keeps the left end in place: 70 gives 0.7 and -0.45,
// 150 counts as 100, -20 as 0.
TEST_F(HealthBarTest, TheStandAloneBarShrinksTowardsItsLeftEnd) {
    auto* controller = world().createEntity("bar")->addComponent<game::health_bar_controller>();
    engine::Entity* fg = world().createEntity("fg");
    controller->fg_object = fg;
    struct Case {
        int value;
        float scale, x;
    };
    for (const Case& c : {Case{70, 0.7f, -0.45f}, Case{150, 1.0f, 0.0f}, Case{0, 0.0f, -1.5f}, Case{-20, 0.0f, -1.5f}}) {
        engine::Entity* self = &controller->entity();
        self->sendMessage(engine::Name("change_health"), c.value);
        EXPECT_NEAR(fg->transform().localScale().x, c.scale, 1e-6) << c.value;
        EXPECT_NEAR(fg->transform().localPosition().x, c.x, 1e-6) << c.value;
    }
}

}  // namespace
