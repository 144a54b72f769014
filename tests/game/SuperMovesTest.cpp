// The player's special moves on the level's real content: when they play, what they do to the enemies, the
// interface and the player's own hit depth and invulnerability, and the super-sonic phase.
#include <cmath>
#include <string>
#include <vector>

#include "FightTrace.h"
#include "PlayerFixture.h"
#include "GameWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/Widgets.h"
#include "game/core/HealthSystem.h"
#include "game/core/UnitState.h"
#include "game/enemies/EnemyAI.h"
#include "game/input/InputManager.h"
#include "game/player/PlayerCombat.h"

namespace {

using engine::Vec3;
using game::DamageObject;
using game::ENEMYTACTIC;
using game::INPUTACTION;
using game::PlayerCombat;
using game::UNITSTATE;
using testing_support::FightTrace;

// One row of the special-moves table: the input to press, the name the trace has to record for it,
// and the beginning of its animator trigger. The trigger is compared as a prefix, so a move whose
// trigger carries a suffix still matches its row.
struct Special {
    INPUTACTION input;
    const char* name;
    const char* trigger;
};
const Special allSpecials[] = {{INPUTACTION::FLYINGKICK, "FLYINGKICK", "FlyingKick"},
                               {INPUTACTION::MAGIC, "MAGIC", "Magic"},
                               {INPUTACTION::HURRICANE, "HURRICANE", "Hurricane"},
                               {INPUTACTION::SWORDACTION, "SWORDACTION", "SwordAction"},
                               {INPUTACTION::SUPERSONICATTACK, "SUPERSONICATTACK", "SonicStrike"}};

class SuperMovesTest : public player_fixture::PlayerOnLevelOne {
protected:
    SuperMovesTest() {
        resources().addTemplate("Attacker", R"({"name": "Attacker"})");
        addStillEnemy(500);
    }
    // Input names of the recorded attacks, oldest first. They pile up until the trace is cleared,
    // so a test either clears it before a new phase or looks at the last entry alone.
    std::vector<std::string> attacks() { return trace_->texts("attack", "input"); }
    engine::Entity* ui(const std::string& path) { return world().find(path); }
    // Visibility is judged by whether the path resolves, not by an active flag: a path that finds
    // no entity counts as hidden.
    bool shown(const std::string& path) { return ui(path) != nullptr; }

    // The new enemy gets one frame before its tactic is set, so nothing it does in that first
    // frame can replace the tactic the test asked for.
    game::EnemyAI& enemyAt(Vec3 at, ENEMYTACTIC tactic) {
        engine::Entity* e = world().spawn("StillEnemy", at, engine::Quat::identity());
        step();
        auto& ai = *e->getComponent<game::EnemyAI>();
        ai.SetEnemyTactic(tactic);
        return ai;
    }
    // A blow of an attacker standing in front of the player; the trace says what became of it.
    std::string blowResult() {
        // Without the clear, the result of an earlier blow could be taken for this one's. It also
        // wipes the recorded attacks, so attacks() starts empty afterwards.
        trace_->clear();
        combat().Hit(DamageObject(10, world().spawn("Attacker", inFront(1) + Vec3::up(), engine::Quat::identity())));
        const auto results = trace_->texts("hit", "result");
        // "none" means the blow left no record at all, which keeps it apart from "ignored", a
        // result the player's side did report.
        return results.empty() ? "none" : results.back();
    }
    // What a finger tapping the middle of an interface entity would touch.
    engine::Entity* touchedAt(const std::string& path) {
        // The path has to resolve to an entity with a RectLayout, as both are used straight away.
        // The rectangle's centre is in canvas units, and multiplying by the canvas scale factor
        // turns it into the units the hit test works in.
        engine::Entity* e = ui(path);
        const auto* layout = e->getComponent<engine::RectLayout>();
        const engine::Vec2 middle = engine::rectOf(*e).center() * layout->canvas()->scaleFactor();
        return engine::UISystem::of(world()).hitTest(middle);
    }

};

// Cases of the tables print as their names.
void PrintTo(const Special& s, std::ostream* os) { *os << s.name; }

// Runs its test once per row of the table, each time on a newly built fixture.
class EachSpecialTest : public SuperMovesTest, public testing::WithParamInterface<Special> {};

TEST_P(EachSpecialTest, PlaysAsAPunchStandingAndNotMidPunchMidKickOrInTheAir) {
    const Special& s = GetParam();
    press(s.input);
    // The press must leave exactly one record; this also makes the [0] on the next line valid.
    ASSERT_EQ(attacks(), std::vector<std::string>{s.name});
    const std::string trigger = trace_->texts("attack", "trigger")[0];
    EXPECT_EQ(trigger.rfind(s.trigger, 0), 0u) << trigger;
    EXPECT_EQ(state(), UNITSTATE::PUNCH);
    // The special is filed as a punch here, although the trace has just named it by its own input.
    EXPECT_EQ(combat().lastAttackInput, INPUTACTION::PUNCH);
    // Gives the special time to finish, so the punch below starts from a free player.
    seconds(2);

    trace_->clear();
    press(INPUTACTION::PUNCH);
    press(s.input);
    // The refused special leaves no record and is not kept for later either: after another second
    // the next entry is the kick.
    EXPECT_EQ(attacks(), std::vector<std::string>{"PUNCH"}) << "mid-punch";
    seconds(1);
    press(INPUTACTION::KICK);
    press(s.input);
    EXPECT_EQ(attacks(), (std::vector<std::string>{"PUNCH", "KICK"})) << "mid-kick";
    seconds(1);

    trace_->clear();
    press(INPUTACTION::JUMP);
    step(8);
    // Confirms the player really is airborne, so the refusal that follows can be put down to the
    // jump.
    ASSERT_EQ(state(), UNITSTATE::JUMPING);
    press(s.input);
    EXPECT_TRUE(attacks().empty()) << "in the air";
    // A refused special must not hand out the invulnerability that goes with a played one.
    EXPECT_FALSE(combat().can_not_get_hit);
}

INSTANTIATE_TEST_SUITE_P(All, EachSpecialTest, testing::ValuesIn(allSpecials));

TEST_F(SuperMovesTest, MagicStopsOnlyTheEngagingEnemiesAndTheSweepsSendEveryoneIn) {
    // One enemy engages from the front and one keeps its distance behind the player, so the two
    // tactics can be told apart after each move.
    game::EnemyAI& engaging = enemyAt(inFront(3), ENEMYTACTIC::ENGAGE);
    game::EnemyAI& waiting = enemyAt(inFront(-3), ENEMYTACTIC::KEEPMEDIUMDISTANCE);
    press(INPUTACTION::MAGIC);
    EXPECT_EQ(engaging.enemyTactic, ENEMYTACTIC::STANDSTILL);
    EXPECT_EQ(waiting.enemyTactic, ENEMYTACTIC::KEEPMEDIUMDISTANCE);
    // Lets the magic end first, since a special pressed during another attack could be refused.
    seconds(1.5f);

    // Set by hand so that the hurricane has something to clear.
    combat().TUT_StandStill = true;
    press(INPUTACTION::HURRICANE);
    EXPECT_FALSE(combat().TUT_StandStill);
    EXPECT_EQ(engaging.enemyTactic, ENEMYTACTIC::ENGAGE);
    EXPECT_EQ(waiting.enemyTactic, ENEMYTACTIC::ENGAGE);
}

// A sweep's own hit depth lasts as long as the move: the player's punches keep theirs after it.
TEST_F(SuperMovesTest, TheHitDepthIsThePlayersOwnAgainOnceAHurricaneOrSwordSpecialHasEnded) {
    struct Case {
        INPUTACTION input;
        float during;
        float clip;
    };
    // Read before any special has touched it, this is the value that has to come back after each
    // sweep.
    const float own = combat().hitZRange;
    for (const Case& c : {Case{INPUTACTION::HURRICANE, 2.5f, 1.2f}, Case{INPUTACTION::SWORDACTION, 5.0f, 1.4f}}) {
        press(c.input);
        EXPECT_EQ(combat().hitZRange, c.during);
        // The check falls 0.2 s after the clip's length: 1.4 s after the press for the hurricane,
        // 1.6 s for the sword.
        seconds(c.clip + 0.2f);
        EXPECT_EQ(combat().hitZRange, own);
        seconds(combat().superSonicTimer + 0.5f);  // past a super-sonic phase the sword starts
    }
}

TEST_F(SuperMovesTest, TheHurricanesWhirlShowsWhileItSpinsWithThePanelAndJoystickAway) {
    // The trail starts inactive, so it is fetched as a child of the player and its own flag is
    // read.
    engine::Entity* trail = player()->findChild("Trail");
    ASSERT_TRUE(trail);
    EXPECT_FALSE(trail->activeSelf());
    engine::Entity* stickArea = world().findWithTag(engine::Name("JoyScript"));
    engine::Entity* knobArea = world().findWithTag(engine::Name("handle"));
    ASSERT_TRUE(stickArea && knobArea);
    engine::Image& stick = *stickArea->getComponent<engine::Image>();
    engine::Image& knob = *knobArea->getComponent<engine::Image>();
    // The starting look is remembered here, because the move has to restore these values rather
    // than fixed ones.
    const float stickAlpha = stick.color.a, knobAlpha = knob.color.a;
    const bool knobTouchable = knob.raycastTarget;
    press(INPUTACTION::HURRICANE);
    seconds(0.5f);
    EXPECT_TRUE(trail->activeSelf());
    EXPECT_FALSE(shown("LevelCanvas/IngamePanel"));
    EXPECT_TRUE(PlayerCombat::stop_Moving);
    EXPECT_EQ(stick.color.a, 0);
    EXPECT_FALSE(stick.raycastTarget);
    // Now 1.3 s after the press, just past the hurricane's 1.2 s clip.
    seconds(0.8f);
    EXPECT_FALSE(trail->activeSelf());
    EXPECT_TRUE(shown("LevelCanvas/IngamePanel"));
    EXPECT_FALSE(PlayerCombat::stop_Moving);
    EXPECT_EQ(state(), UNITSTATE::IDLE);
    // As the content drew them: a faint stick that takes touches, and a knob that lets them through.
    EXPECT_EQ(stick.color.a, stickAlpha);
    EXPECT_TRUE(stick.raycastTarget);
    EXPECT_EQ(knob.color.a, knobAlpha);
    EXPECT_EQ(knob.raycastTarget, knobTouchable);
    // Guards the comparison above: if the stick were drawn fully opaque, code that simply reset
    // the alpha to 1 would pass too.
    EXPECT_LT(stickAlpha, 1);
}

TEST_F(SuperMovesTest, APressedSpecialsCooldownCoversItsButtonUntilItHasRunOut) {
    struct Case {
        const char* button;
        float cooldown;
        const char* move;
    };
    for (const Case& c : {Case{"hurricane_btn", 7, "HURRICANE"}, Case{"sword_special_btn", 12, "SWORDACTION"}}) {
        SCOPED_TRACE(c.button);
        const std::string button = std::string("LevelCanvas/IngamePanel/") + c.button;
        // Establishes that a tap reaches the button before the move, so the later change can only
        // come from the cooldown.
        ASSERT_EQ(touchedAt(button), ui(button));
        click(c.button);
        ASSERT_EQ(attacks().back(), c.move);
        // The wait is 4.5 s for the hurricane and 9.5 s for the sword.
        seconds(c.cooldown - 2.5f);  // the move is over and its panel back; the cooldown still runs
        ASSERT_TRUE(shown(button));
        auto* overlay = ui(button + "/Refresh")->getComponent<engine::Image>();
        EXPECT_GT(overlay->fill(), 0);
        EXPECT_EQ(overlay->color.a, 0.5f);
        EXPECT_EQ(touchedAt(button), ui(button + "/Refresh")) << "a tap lands on the cooldown, not the button";
        // Brings the totals to 7.5 s and 12.5 s, half a second past each cooldown. The overlay
        // must then be transparent and also let taps through to the button beneath it.
        seconds(3);
        EXPECT_EQ(overlay->color.a, 0);
        EXPECT_EQ(touchedAt(button), ui(button)) << "the button works again";
    }
}

struct Untouchable {
    INPUTACTION input;
    float clipGivesBack;  // when the move's clip calls Show_Back_GUI
};
void PrintTo(const Untouchable& u, std::ostream* os) { *os << game::inputActionName(u.input); }

class UntouchableTest : public SuperMovesTest, public testing::WithParamInterface<Untouchable> {};

// Probes the player 0.2 s before and 0.2 s after the moment the interface comes back. For magic,
// at 0.9 s, that means one blow at 0.7 s and another at 1.1 s.
TEST_P(UntouchableTest, UntilTheMovesClipGivesTheInterfaceBack) {
    const int hp = player()->getComponent<game::HealthSystem>()->CurrentHp;
    press(GetParam().input);
    seconds(GetParam().clipGivesBack - 0.2f);
    EXPECT_EQ(blowResult(), "ignored");
    EXPECT_EQ(player()->getComponent<game::HealthSystem>()->CurrentHp, hp);
    seconds(0.4f);
    EXPECT_FALSE(combat().can_not_get_hit);
    EXPECT_EQ(blowResult(), "hit");
}

INSTANTIATE_TEST_SUITE_P(Moves, UntouchableTest,
                         testing::Values(Untouchable{INPUTACTION::MAGIC, 0.9f}, Untouchable{INPUTACTION::HURRICANE, 1.1f},
                                         Untouchable{INPUTACTION::SWORDACTION, 1.25f}));

// Counterpart of the untouchable moves: a blow ten frames into this kick lands.
TEST_F(SuperMovesTest, TheFlyingKickLeavesThePlayerOpenToBlows) {
    press(INPUTACTION::FLYINGKICK);
    step(10);
    EXPECT_EQ(blowResult(), "hit");
}

// The sword special's clip starts the phase; it runs its full time again when started again, offers its
// button meanwhile, and leaves the player free and standing when it ends.
TEST_F(SuperMovesTest, TheSuperSonicPhaseRestartsWhenStartedAgainAndEndsWithThePlayerIdle) {
    const std::string button = "LevelCanvas/IngamePanel/super_sonic_btn";
    press(INPUTACTION::SWORDACTION);
    seconds(1.4f);
    ASSERT_TRUE(combat().super_Sonic_Time);
    EXPECT_TRUE(shown(button));
    // Two seconds here and two more after the restart add up to over 4 s since the first start. A
    // phase that kept its first 3 s deadline would be over by the next check, so the button still
    // showing proves the restart.
    seconds(2);
    combat().Start_Super_Sonic_Action();
    seconds(2);
    EXPECT_TRUE(shown(button)) << "2 s into the restarted phase of 3 s";
    EXPECT_TRUE(PlayerCombat::stop_Moving);
    click("super_sonic_btn");
    EXPECT_EQ(attacks().back(), "SUPERSONICATTACK");
    EXPECT_EQ(combat().hitZRange, 2);
    // 3.2 s after the restart, so the 3 s phase has run out even though an attack was made during
    // it.
    seconds(1.2f);
    EXPECT_FALSE(shown(button));
    EXPECT_FALSE(PlayerCombat::stop_Moving);
    EXPECT_TRUE(shown("LevelCanvas/IngamePanel"));
    EXPECT_EQ(state(), UNITSTATE::IDLE);
    EXPECT_TRUE(combat().done_SuperSonic_Once);
    EXPECT_TRUE(combat().super_Sonic_Time) << "stays set until the next start";
    EXPECT_EQ(combat().superSonicStartTimer, 0);
}

// Content that leaves a move out costs that move, is told once, and touches nothing else.
struct LeftOut {
    INPUTACTION input;
    // Takes the needed content out of the live combat component; a lambda without captures
    // converts to this plain function pointer.
    void (*strip)(PlayerCombat&);
    const char* logged;
};
void PrintTo(const LeftOut& c, std::ostream* os) { *os << game::inputActionName(c.input); }

class LeftOutTest : public SuperMovesTest, public testing::WithParamInterface<LeftOut> {};

TEST_P(LeftOutTest, AMoveTheContentLeavesOutIsSkippedAndLoggedOnce) {
    GetParam().strip(combat());
    // Cleared after the stripping, so the count below covers the two presses alone. Pressing twice
    // is what shows that the message is not repeated.
    log_.clear();
    press(GetParam().input);
    press(GetParam().input);
    EXPECT_TRUE(attacks().empty());
    EXPECT_EQ(state(), UNITSTATE::IDLE);
    // A skipped move must leave no half-started state behind: neither invulnerability nor a
    // movement lock.
    EXPECT_FALSE(combat().can_not_get_hit);
    EXPECT_FALSE(PlayerCombat::stop_Moving);
    EXPECT_EQ(log_.count(GetParam().logged), 1u);
}

// Cutting ExtraCombos to three entries leaves indices 0 to 2, so the sword's entry 3 is gone. The
// super-sonic attack loses its whole list.
INSTANTIATE_TEST_SUITE_P(
    Moves, LeftOutTest,
    testing::Values(LeftOut{INPUTACTION::SWORDACTION, [](PlayerCombat& c) { c.ExtraCombos.resize(3); },
                            "no playable ExtraCombos[3] for the sword special"},
                    LeftOut{INPUTACTION::SUPERSONICATTACK, [](PlayerCombat& c) { c.SuperSonicAttacks.clear(); },
                            "no playable SuperSonicAttacks for the super-sonic attack"}));

}  // namespace
