// The player's combat on the level's real content: combo timing, the jump kick, hit tests, taking hits,
// the knockdown, death, and what the fight traces.
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "FightTrace.h"
#include "PlayerFixture.h"
#include "GameWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Widgets.h"
#include "game/core/HealthSystem.h"
#include "game/core/UnitState.h"
#include "game/enemies/EnemyAI.h"
#include "game/enemies/GameManager.h"
#include "game/input/InputManager.h"
#include "game/input/UIButton.h"
#include "game/player/PlayerCombat.h"

namespace {

using engine::Vec3;
using game::DamageObject;
using game::INPUTACTION;
using game::PlayerCombat;
using game::UNITSTATE;
using testing_support::FightTrace;

// A damageable thing that records the blows it takes.
class TestTarget : public engine::Component, public game::IDamagable<DamageObject> {
public:
    // One entry per call to Hit, in the order the blows came, so a test can check the number of
    // blows and their damage in one comparison.
    std::vector<int> damages;
    // Keeps no hit points, so the target stays in place however often it is struck.
    void Hit(const DamageObject& d) override { damages.push_back(d.damage); }
};

// Cases of the tables print as their names.
template <class Case>
    requires requires(const Case& c) { std::string(c.name); }
// googletest finds this overload for case structs with a name member. HitRow has none, so its
// cases are left to googletest's own printing.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// Stands in the in-game interface's place to hear it is asked to show its panel again.
class PanelProbe : public engine::Component {
public:
    int shown = 0;
    void setActiveIngamePanel() { ++shown; }
    // The probe's type is local to this file, so the game code can reach it only by name: the
    // method must be registered under exactly the text that the code sends.
    static void reflect(engine::TypeBuilder<PanelProbe>& t) { t.method("setActiveIngamePanel", &PanelProbe::setActiveIngamePanel); }
};

// Adds things to strike and things that strike to the fixture's level. Distances are measured
// along the player's facing, and times are turned into steps of a sixtieth of a second. The tests
// either call CheckForHit by hand right after a press or let the animation clip reach its impact
// frame, and then compare what the trace recorded.
class PlayerCombatTest : public player_fixture::PlayerOnLevelOne {
protected:
    // Runs before SetUp loads the level, so the component types and templates are known by the
    // time a test spawns from them.
    PlayerCombatTest() {
        engine::registerComponent<TestTarget>("TestTarget");
        engine::registerComponent<PanelProbe>("PanelProbe");
        resources().addTemplate("Target", R"({"name": "Target", "layer": "Enemy", "components": [
            {"type": "BoxCollider", "fields": {"size": [0.5, 3, 0.5]}}, {"type": "TestTarget"}]})");
        // The same box on the same layer as Target but without a TestTarget, so a hit test finds a
        // shape and nothing that can take the blow.
        resources().addTemplate("Scenery", R"({"name": "Scenery", "layer": "Enemy", "components": [
            {"type": "BoxCollider", "fields": {"size": [0.5, 3, 0.5]}}]})");
        // Has no collider or behaviour. It gives a blow a position, from which front and back are
        // told apart, and a name for the trace.
        resources().addTemplate("Attacker", R"({"name": "Attacker"})");
        addStillEnemy(50);
    }
    float now() { return world().time().time(); }
    // A point `distance` in front of the player (behind for a negative one), one unit up.
    Vec3 ahead(float distance) { return inFront(distance) + Vec3::up(); }
    // Steps once after the spawn, so whatever the caller does next happens a frame after the
    // entity appeared. The clock therefore moves on by that frame.
    engine::Entity* place(const char* templateName, float distance) {
        engine::Entity* e = world().spawn(templateName, ahead(distance), engine::Quat::identity());
        step();
        return e;
    }
    // An enemy standing on the floor `distance` in front of the player.
    game::EnemyAI& enemyAhead(float distance) {
        // Taking away the unit that ahead() adds puts the enemy's origin at the height of the
        // player's. The capsule is 1.9 high with its centre at 0.95, so it reaches from the origin
        // up to 1.9.
        engine::Entity* e = world().spawn("StillEnemy", ahead(distance) - Vec3::up(), engine::Quat::identity());
        step();
        return *e->getComponent<game::EnemyAI>();
    }
    TestTarget& targetAhead() { return *place("Target", 0.8f)->getComponent<TestTarget>(); }
    // A blow of an attacker standing `distance` in front of the player.
    DamageObject blowFrom(float distance, int damage = 10) {
        // Spawns a new Attacker on each call and doesn't step. The side is fixed by the player's
        // position and facing at this moment; a blow kept and used again still comes from that
        // spot.
        return DamageObject(damage, world().spawn("Attacker", ahead(distance), engine::Quat::identity()));
    }
    // Blows that had no effect are in here too, as "ignored", so the list has an entry for each
    // traced blow rather than for each loss of health.
    std::vector<std::string> results() { return trace_->texts("hit", "result"); }
    // Steps until the player is in `s` (at most `limit` seconds); the clock then.
    float stepUntil(UNITSTATE s, float limit = 5) {
        // Takes no step if the state is already reached. The default limit of 5 seconds gives at
        // most 300 steps.
        for (int i = 0; i < limit * 60 && state() != s; ++i) step();
        // Compares the names rather than the enum values so that a failure prints readable states.
        // It doesn't stop the test, and the clock is returned either way.
        EXPECT_EQ(game::unitStateName(state()), game::unitStateName(s));
        return now();
    }
    // The level's on-screen defend button, held down.
    void holdDefend(bool held) {
        // The button is recognised by its updateEveryFrame flag, not by its name. Only the button
        // changes here, so a caller has to step the world before the player is in DEFEND.
        for (game::UIButton* b : world().findComponents<game::UIButton>())
            if (b->updateEveryFrame) b->pressed = held;
    }
    // Eight steps, about 0.13 seconds, put the player clearly into the jump. A failed ASSERT
    // leaves this helper but not the test that called it.
    void airborne() {
        press(INPUTACTION::JUMP);
        step(8);
        ASSERT_EQ(state(), UNITSTATE::JUMPING);
    }

};

// ---- attacks and combos ----

TEST_F(PlayerCombatTest, ChainsContinueInsideTheLastMovesWindowAndRestartAfterIt) {
    // All punches get the same timing, so the window is 0.4 + 0.5 = 0.9 seconds from the start of
    // whichever move came last, whatever the level's content says.
    for (DamageObject& d : combat().PunchCombo) {
        d.duration = 0.4f;
        d.comboResetTime = 0.5f;
    }
    targetAhead();
    // From T: 0.7 is inside 0.4 + 0.5, 1.5 inside 0.7 + 0.9, and 3.0 is past 1.5 + 0.9.
    for (float at : {0.0f, 0.7f, 0.8f, 1.5f}) {
        // The values are waits before a press, not points in time: 0, 0.7, 0.8 and 1.5 put the
        // presses at 0, 0.7, 1.5 and 3.0 seconds.
        seconds(at);
        press(INPUTACTION::PUNCH);
        // Marks the move as landed at once instead of waiting for the clip's impact frame. A move
        // that hits nothing would end the chain, and the next index would be 0 for the wrong
        // reason.
        combat().CheckForHit();
    }
    EXPECT_EQ(trace_->numbers("attack", "index"), (std::vector<std::int64_t>{0, 1, 2, 0}));
    EXPECT_EQ(trace_->texts("attack", "trigger"), (std::vector<std::string>{"Punch1", "Punch2", "Punch3", "Punch1"}));
}

// Follows a chain of three through its buffer: the first move gets two extra presses and plays one
// of them, the last gets one extra press and plays none.
TEST_F(PlayerCombatTest, OnePressIsBufferedPerMoveAndNoneAfterTheLastOfTheChain) {
    targetAhead();
    press(INPUTACTION::PUNCH);
    combat().CheckForHit();
    press(INPUTACTION::PUNCH);  // buffered
    press(INPUTACTION::PUNCH);  // ignored: one per move
    seconds(0.4f);
    // By now the buffered press has started the second move. It needs a hit of its own, or the
    // chain would end before the third.
    combat().CheckForHit();
    seconds(0.4f);
    EXPECT_EQ(trace_->numbers("attack", "index"), (std::vector<std::int64_t>{0, 1}));
    EXPECT_EQ(state(), UNITSTATE::IDLE) << "the buffered press played once";
    press(INPUTACTION::PUNCH);  // still inside the window: the last of the chain
    combat().CheckForHit();
    press(INPUTACTION::PUNCH);
    // The flag is what holds a buffered punch. Checking it right after the press shows that the
    // press was refused, not merely dropped later.
    EXPECT_FALSE(combat().continuePunchCombo) << "nothing follows the last entry";
    seconds(1);
    EXPECT_EQ(trace_->numbers("attack", "index"), (std::vector<std::int64_t>{0, 1, 2}));
    EXPECT_EQ(state(), UNITSTATE::IDLE);
}

// A whiff ends the chain even in the first second of play, when the clock is still below one
// move's window (so a cleared start time would still read as inside it).
TEST_F(PlayerCombatTest, AWhiffDropsTheBufferedPressAndTheNextPressStartsAtZero) {
    // No target has been placed, so the hit test on the next line finds an empty box and the move
    // counts as a whiff.
    press(INPUTACTION::PUNCH);
    combat().CheckForHit();
    EXPECT_FALSE(combat().targetHit);
    press(INPUTACTION::PUNCH);
    seconds(0.4f);
    EXPECT_EQ(trace_->of("attack").size(), 1u) << "the buffered press went with the whiff";
    EXPECT_EQ(state(), UNITSTATE::IDLE);
    // Guards the case's own condition. The fixture uses about a quarter of a second and the wait
    // above 0.4, so the clock is near 0.65, below 0.85. Were it later, a start time reset to zero
    // would already be out of its window and the last check would prove nothing.
    ASSERT_LT(now(), 0.35f + 0.5f);
    press(INPUTACTION::PUNCH);
    EXPECT_EQ(trace_->numbers("attack", "index"), (std::vector<std::int64_t>{0, 0}));
}

// The air attack is traced as a KICK with the JumpKick trigger although PUNCH was pressed, and the
// two presses that follow must add no second entry.
TEST_F(PlayerCombatTest, APunchInTheAirIsTheJumpKickWhichHitsEachEntityOnce) {
    TestTarget& target = targetAhead();
    airborne();
    press(INPUTACTION::PUNCH);
    EXPECT_EQ(state(), UNITSTATE::JUMPKICK);
    press(INPUTACTION::PUNCH);
    press(INPUTACTION::KICK);
    step(10);
    combat().CheckForHit();  // the clip's impact frame
    // Goes on until the kick is over, at most two seconds, so that the frames after the impact
    // also get their chance to hit the same target again.
    for (int i = 0; i < 120 && state() == UNITSTATE::JUMPKICK; ++i) step();
    EXPECT_EQ(trace_->texts("attack", "input"), std::vector<std::string>{"KICK"}) << "later presses in the air are ignored";
    EXPECT_EQ(trace_->texts("attack", "trigger"), std::vector<std::string>{"JumpKick"});
    EXPECT_EQ(target.damages, std::vector<int>{12}) << "overlapping for many frames, hit once";
}

// Covers the three outcomes of a hit test in turn: a receiver sets targetHit, a shape without one
// leaves it as it was, and an empty box clears it.
TEST_F(PlayerCombatTest, AHitTestOnSceneryAloneKeepsTheLastResult) {
    engine::Entity* target = place("Target", 0.8f);
    press(INPUTACTION::PUNCH);
    combat().CheckForHit();
    ASSERT_TRUE(combat().targetHit);
    // The target has to be gone before the second test, or it would be hit again and the kept
    // result would prove nothing. The step inside place() comes after this call.
    target->destroy();
    engine::Entity* scenery = place("Scenery", 0.8f);
    combat().CheckForHit();
    EXPECT_TRUE(combat().targetHit) << "a shape without a receiver says nothing";
    scenery->destroy();
    // Lets the removal of the scenery take effect, so the last hit test really meets an empty box.
    step();
    combat().CheckForHit();
    EXPECT_FALSE(combat().targetHit) << "an empty box is a miss";
}

struct GroundAttackCase {
    const char* name;
    // Distance along the player's facing; a negative value puts the enemy behind its back.
    float enemyAt;
    INPUTACTION input;
    // The trigger of the one attack expected: a ground move, or the ordinary opening punch when
    // the enemy doesn't qualify.
    const char* trigger;
};

class GroundAttackTest : public PlayerCombatTest, public testing::WithParamInterface<GroundAttackCase> {};

TEST_P(GroundAttackTest, OnlyAnEnemyLyingInFrontAndInReachTakesAGroundAttack) {
    game::EnemyAI& enemy = enemyAhead(GetParam().enemyAt);
    // The state is written directly instead of knocking the enemy down, so it lies exactly where
    // it was put and the distance in the case holds.
    enemy.enemyState = UNITSTATE::KNOCKDOWNGROUNDED;
    press(GetParam().input);
    EXPECT_EQ(trace_->texts("attack", "trigger"), std::vector<std::string>{GetParam().trigger});
}

// The last two rows each break one condition, the side or the reach, and must fall back to Punch1
// rather than to no attack.
INSTANTIATE_TEST_SUITE_P(
    Cases, GroundAttackTest,
    testing::Values(GroundAttackCase{"PunchInFront", 1.0f, INPUTACTION::PUNCH, "GroundPunch"},
                    GroundAttackCase{"KickInFront", 1.0f, INPUTACTION::KICK, "GroundKick"},
                    GroundAttackCase{"PunchBehind", -1.0f, INPUTACTION::PUNCH, "Punch1"},
                    GroundAttackCase{"PunchOutOfReach", 1.6f, INPUTACTION::PUNCH, "Punch1"}),
    [](const auto& tested) { return std::string(tested.param.name); });

// The counterpart of the PunchInFront case: same distance and same input, only the enemy is not
// lying down, so the trigger changes from GroundPunch to Punch1.
TEST_F(PlayerCombatTest, AStandingEnemyInFrontGetsTheNormalPunch) {
    enemyAhead(1.0f);
    press(INPUTACTION::PUNCH);
    EXPECT_EQ(trace_->texts("attack", "trigger"), std::vector<std::string>{"Punch1"});
}

// The flag is set on the player's component and read back as a tactic on the enemy one step later,
// so the freeze has to be passed on without a call from the test.
TEST_F(PlayerCombatTest, TheTutorialFreezeHoldsEveryEnemyStill) {
    game::EnemyAI& enemy = enemyAhead(3.0f);
    combat().TUT_StandStill = true;
    step();
    EXPECT_EQ(enemy.enemyTactic, game::ENEMYTACTIC::STANDSTILL);
}

struct StrengthCase {
    const char* name;
    // Damages of the enemy's AttackList in order. The entry at index 1 is the one that counts; a
    // list of one has none.
    std::vector<int> enemyDamages;
    // How many of the player's own punches are kept, counted from the front of the chain.
    std::size_t punches;
    bool stops;
};

class StrengthTest : public PlayerCombatTest, public testing::WithParamInterface<StrengthCase> {};

// The check compares the second moves; lists too short to have one decide nothing.
TEST_P(StrengthTest, ThePlayerStopsHittingOnlyWhenTheEnemysSecondMoveIsStronger) {
    game::EnemyAI& enemy = enemyAhead(3.0f);
    // Lists exactly as long as they say, so a read past the end is caught.
    std::vector<DamageObject> attacks;
    for (int damage : GetParam().enemyDamages) attacks.emplace_back(damage, nullptr);
    // Swapping hands over the new list together with its storage. Assigning could copy into the
    // enemy's old, larger buffer, and a read past the end would then stay inside it unnoticed.
    enemy.AttackList.swap(attacks);
    combat().PunchCombo.resize(GetParam().punches);
    // resize alone leaves the capacity as it was, so a read of a removed punch would still land in
    // memory the vector owns.
    combat().PunchCombo.shrink_to_fit();
    combat().Decide_Player_Behaviour();
    EXPECT_EQ(combat().stop_Hitting, GetParam().stops);
    EXPECT_EQ(log_.contains("STOP HITTING"), GetParam().stops);
}

// The player's second punch does 10 damage, as the practice dummy's test shows, so 20 stops the
// player and 6 does not. The single move of 50 is far stronger, yet it has no second move to
// compare.
INSTANTIATE_TEST_SUITE_P(Cases, StrengthTest,
                         testing::Values(StrengthCase{"Stronger", {5, 20}, 3, true},
                                         StrengthCase{"Weaker", {5, 6}, 3, false},
                                         StrengthCase{"EnemyWithOneMove", {50}, 3, false},
                                         StrengthCase{"PlayerWithOnePunch", {5, 20}, 1, false}),
                         [](const auto& tested) { return std::string(tested.param.name); });

struct BrokenChain {
    const char* name;
    // Applied to the live component once the level is up. A plain function pointer is enough
    // because the lambdas in the cases capture nothing.
    void (*breakIt)(PlayerCombat&);
};

class BrokenKickChainTest : public PlayerCombatTest, public testing::WithParamInterface<BrokenChain> {};

// A missing entry can be met at the first press or in the middle of a chain. In both cases the
// press must start no move, trace nothing and leave the player idle.
TEST_P(BrokenKickChainTest, AKickWithoutAPlayableEntryDoesNothing) {
    targetAhead();
    GetParam().breakIt(combat());
    // The moves that may still play: none if the list is empty, otherwise the intact first kick.
    // Read after the chain is broken, so it fits both cases.
    const std::size_t before = combat().KickCombo.empty() ? 0 : 1;
    press(INPUTACTION::KICK);
    combat().CheckForHit();
    seconds(0.45f);
    press(INPUTACTION::KICK);  // inside the first kick's window: the second entry
    EXPECT_EQ(trace_->of("attack").size(), before);
    // An attack with an empty trigger would show that the broken entry was played after all.
    for (const auto& trigger : trace_->texts("attack", "trigger")) EXPECT_FALSE(trigger.empty());
    EXPECT_EQ(state(), UNITSTATE::IDLE);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenKickChainTest,
    testing::Values(BrokenChain{"NoKicksAtAll", [](PlayerCombat& c) { c.KickCombo.clear(); }},
                    BrokenChain{"SecondKickWithoutATrigger", [](PlayerCombat& c) { c.KickCombo[1].animTrigger.clear(); }}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(PlayerCombatTest, ASwordPressWithoutSwordAttacksDoesNothingAndSaysSoOnce) {
    combat().SwordAttack.clear();
    press(INPUTACTION::SWORDATTACK);
    // Puts the two presses in different frames, so the single log line shows that the message
    // isn't repeated by a later press.
    step();
    press(INPUTACTION::SWORDATTACK);
    EXPECT_TRUE(trace_->of("attack").empty());
    EXPECT_EQ(state(), UNITSTATE::IDLE);
    EXPECT_EQ(log_.count("no SwordAttack moves on Player1"), 1u);
}

TEST_F(PlayerCombatTest, ADeadPlayersQueuedImpactHitsNothing) {
    TestTarget& target = targetAhead();
    press(INPUTACTION::PUNCH);
    // The order matters: the punch has begun before the death, so its impact is still to come when
    // the player dies. The hit test that follows stands for that late impact.
    player()->sendMessage(engine::Name("Death"));
    combat().CheckForHit();
    EXPECT_TRUE(target.damages.empty());
    press(INPUTACTION::PUNCH);
    EXPECT_EQ(trace_->of("attack").size(), 1u) << "a dead player starts no move";
}

// ---- taking hits ----

struct HitRow {
    // Seconds between one blow and the next; there is no wait before the first.
    float gap;
    std::vector<std::string> results;
};

class HitRowTest : public PlayerCombatTest, public testing::WithParamInterface<HitRow> {};

// Three equal blows, none of them marked as a knockdown, so a knockdown can come only from the
// count of hits in a row.
TEST_P(HitRowTest, HitsCloseEnoughInARowKnockDownOnTheThird) {
    const DamageObject blow = blowFrom(1.0f);
    for (int i = 0; i < 3; ++i) {
        if (i > 0) seconds(GetParam().gap);
        combat().Hit(blow);
    }
    EXPECT_EQ(results(), GetParam().results);
}

// At one second apart the count reaches three and the last blow knocks down. At 2.5 seconds the
// row is broken between blows, so the third is an ordinary hit again.
INSTANTIATE_TEST_SUITE_P(Gaps, HitRowTest,
                         testing::Values(HitRow{1.0f, {"hit", "hit", "knockdown"}}, HitRow{2.5f, {"hit", "hit", "hit"}}));

TEST_F(PlayerCombatTest, TwoHitsATenthOfASecondApartCountOnce) {
    const DamageObject blow = blowFrom(1.0f);
    combat().Hit(blow);
    // Six steps of a sixtieth make the tenth of a second. The second blow must neither cost
    // health, 100 - 10 = 90, nor add to the count that leads to a knockdown.
    step(6);
    combat().Hit(blow);
    EXPECT_EQ(results(), (std::vector<std::string>{"hit", "ignored"}));
    EXPECT_EQ(health().CurrentHp, 90);
    EXPECT_EQ(combat().hitKnockDownCount, 1);
}

// The blow is the first one and isn't marked as a knockdown, which leaves being in the air as the
// only cause.
TEST_F(PlayerCombatTest, AHitInTheAirAlwaysKnocksDown) {
    airborne();
    combat().Hit(blowFrom(1.0f, 5));
    EXPECT_EQ(results(), std::vector<std::string>{"knockdown"});
    EXPECT_EQ(state(), UNITSTATE::KNOCKDOWN);
}

struct BlockCase {
    const char* name;
    float attackerAt;
    // When true, the guard doesn't stop the blow even from the front.
    bool defenceOverride;
    const char* result;
    // Hit points left after a blow of 10. The test also reads 100 as the sign of a successful
    // block and expects the guard's sound and effect by it.
    int hp;
};

class BlockTest : public PlayerCombatTest, public testing::WithParamInterface<BlockCase> {};

TEST_P(BlockTest, ABlockStopsFrontAttacksThatCanBeBlocked) {
    holdDefend(true);
    // The button is seen while the world steps, so the guard must be confirmed before the blow is
    // struck; otherwise a plain hit would pass for a failed block.
    step(2);
    ASSERT_EQ(state(), UNITSTATE::DEFEND);
    DamageObject blow = blowFrom(GetParam().attackerAt);
    blow.DefenceOverride = GetParam().defenceOverride;
    combat().Hit(blow);
    EXPECT_EQ(results(), std::vector<std::string>{GetParam().result});
    EXPECT_EQ(health().CurrentHp, GetParam().hp);
    EXPECT_EQ(sounds("DefendHit"), GetParam().hp == 100 ? 1 : 0);
    step();
    EXPECT_EQ(world().find("DefendEffect") != nullptr, GetParam().hp == 100) << "the guard shows on a block";
}

INSTANTIATE_TEST_SUITE_P(Cases, BlockTest,
                         testing::Values(BlockCase{"FromTheFront", 1.0f, false, "blocked", 100},
                                         BlockCase{"FromBehind", -1.0f, false, "hit", 90},
                                         BlockCase{"Unblockable", 1.0f, true, "hit", 90}),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(PlayerCombatTest, ABlowThatLandsPlaysItsSoundAndShowsTheSparkWhileABlockShowsTheGuard) {
    // The level's own in-game interface entity is the one that hears it.
    auto* panel = world().findWithTag(engine::Name("Ingamegui"))->addComponent<PanelProbe>();
    DamageObject blow = blowFrom(1.0f);
    blow.hitSFX = "KickHit";
    combat().Hit(blow);
    // The effects are looked up only after a step, when what the blow spawned can be found in the
    // world.
    step();
    EXPECT_EQ(sounds("KickHit"), 1);
    EXPECT_EQ(sounds("PlayerHitVoice"), 1);
    EXPECT_TRUE(world().find("HitEffect"));
    EXPECT_FALSE(world().find("DefendEffect"));
    EXPECT_EQ(panel->shown, 1) << "the in-game interface shows its panel again";
}

// Releasing the guard ends a block; it leaves any other state alone, so walking is not rewritten to
// IDLE every frame the guard is not held.
TEST_F(PlayerCombatTest, AReleasedGuardEndsABlockAndLeavesOtherStatesAlone) {
    auto* unit = player()->getComponent<game::UnitState>();
    unit->SetState(UNITSTATE::WALK);
    combat().Defend(false);
    EXPECT_EQ(state(), UNITSTATE::WALK);
    combat().Defend(true);
    EXPECT_EQ(state(), UNITSTATE::DEFEND);
    combat().Defend(false);
    EXPECT_EQ(state(), UNITSTATE::IDLE);
}

// The boundary case: 10 hit points minus 10 is exactly 0, which has to count as a kill and not as
// a hit that left nothing. There is no step after the blow, so the death must happen within the
// call itself.
TEST_F(PlayerCombatTest, AHitToExactlyZeroPlaysNoReactionAndTheDeathFollows) {
    health().CurrentHp = 10;
    combat().Hit(blowFrom(1.0f, 10));
    EXPECT_EQ(results(), std::vector<std::string>{"kill"});
    EXPECT_EQ(trace_->numbers("hit", "hp"), std::vector<std::int64_t>{0});
    EXPECT_NE(state(), UNITSTATE::HIT);
    EXPECT_EQ(sounds("PlayerHitVoice"), 0);
    // Neither the player's voice nor the sound of the blow may play, because the death takes the
    // place of the whole hit reaction.
    EXPECT_EQ(sounds("PunchHit"), 0);
    EXPECT_TRUE(combat().isDead);
    EXPECT_EQ(trace_->texts("death", "unit"), std::vector<std::string>{"Player1"});
}

// Follows one knockdown through launch, landing, slide, standing up and idle, and strikes, presses
// and pushes along the way. The clock at the start of a phase is compared with the traced sound or
// with the next phase.
TEST_F(PlayerCombatTest, AKnockdownSlidesToAStopStandsUpAndCannotBeHitOrMovedMeanwhile) {
    DamageObject blow = blowFrom(1.0f);
    blow.knockDown = true;
    combat().Hit(blow);
    ASSERT_EQ(state(), UNITSTATE::KNOCKDOWN);
    EXPECT_EQ(sounds("KnockdownVoice"), 1);
    step(5);
    seconds(0.3f);
    // This blow and the punch after it fall in the middle of the knockdown. The blow must be
    // traced as ignored, and the punch must not start a move later on.
    combat().Hit(blowFrom(1.0f));
    press(INPUTACTION::PUNCH);

    const float standUp = stepUntil(UNITSTATE::STANDUP);
    const auto drops = trace_->of("sound");
    // Stays at -1 if no Drop was traced, which the ASSERT catches before the time is used. With
    // several drops the last one counts.
    float landed = -1;
    for (const auto& s : drops)
        if (s.text("name") == "Drop") landed = s.time;
    ASSERT_GE(landed, 0) << "the touch-down plays the drop";
    // Half a second for the slide plus two frames of tolerance, about 0.53 seconds in all.
    EXPECT_LE(standUp - landed, 0.5f + 2.0f / 60) << "the slide stops within half a second";
    const Vec3 v = player()->getComponent<engine::Rigidbody>()->velocity();
    EXPECT_NEAR(v.x, 0, 1e-3);
    EXPECT_NEAR(v.z, 0, 1e-3);

    // Taken at the moment the player begins to stand up, after the slide, so any later change of x
    // would come from the walking input in the loop.
    const float x = player()->transform().position().x;
    combat().Hit(blowFrom(1.0f));
    for (int i = 0; i < 20; ++i) {
        // Both the direction and the kick are sent anew in each of the 20 frames, a third of a
        // second, so a single frame that let one through would show.
        game::InputManager::InputEvent({1, 0});
        press(INPUTACTION::KICK);
        step();
    }
    EXPECT_NEAR(player()->transform().position().x, x, 1e-3) << "no walking while standing up";
    const float idle = stepUntil(UNITSTATE::IDLE);
    // Both times come from the same clock and can be off only by whole frames, so one and a half
    // frames, 0.025 seconds, are allowed.
    EXPECT_NEAR(idle - standUp, combat().KnockdownStandUpTime, 1.5f / 60);
    EXPECT_EQ(results(), (std::vector<std::string>{"knockdown", "ignored", "ignored"}));
    EXPECT_TRUE(trace_->of("attack").empty());
}

struct StuckKnockdown {
    const char* name;
    // Runs before the blow, so the knockdown starts under the changed conditions.
    void (*setUp)(engine::World&, PlayerCombat&);
    // Endings of the log lines expected, one for each phase that is given up; the test puts
    // "stopped waiting " in front.
    std::vector<std::string> phases;
};

class StuckKnockdownTest : public PlayerCombatTest, public testing::WithParamInterface<StuckKnockdown> {};

TEST_P(StuckKnockdownTest, AKnockdownThatCannotLeaveAPhaseGoesOnAfterAFewSeconds) {
    GetParam().setUp(world(), combat());
    DamageObject blow = blowFrom(1.0f);
    blow.knockDown = true;
    combat().Hit(blow);
    // Allows 12 seconds instead of the usual 5, since without gravity two waits have to run out
    // one after the other.
    stepUntil(UNITSTATE::IDLE, 12);
    for (const std::string& phase : GetParam().phases) EXPECT_TRUE(log_.contains("stopped waiting " + phase)) << phase;
}

// With both forces at zero the body never leaves the ground, so the first wait runs out. Without
// gravity it does leave, but never slows down or comes back, so the rising and the falling wait
// both run out.
INSTANTIATE_TEST_SUITE_P(
    Phases, StuckKnockdownTest,
    testing::Values(StuckKnockdown{"NoLaunch",
                                   [](engine::World&, PlayerCombat& c) { c.KnockdownUpForce = c.KnockbackForce = 0; },
                                   {"to leave the ground"}},
                    StuckKnockdown{"NoGravity",
                                   [](engine::World& w, PlayerCombat&) { engine::PhysicsWorld::of(w).setGravity({}); },
                                   {"while rising", "while falling"}}),
    [](const auto& tested) { return std::string(tested.param.name); });

// ---- death ----

TEST_F(PlayerCombatTest, DeathRunsOnceAndTheLevelIsLostASecondAndAHalfLater) {
    game::EnemyAI& enemy = enemyAhead(3.0f);
    // The template spawns the enemy with its AI off; it has to be on first for the death to be
    // seen turning it off.
    enemy.enableAI = true;
    player()->sendMessage(engine::Name("Death"));
    EXPECT_FALSE(enemy.enableAI) << "the enemies stop thinking";
    player()->sendMessage(engine::Name("Death"));
    EXPECT_EQ(trace_->of("death").size(), 1u);
    EXPECT_EQ(sounds("KnockdownVoice"), 1) << "the death voice plays once";
    // 1.4 seconds is just short of the delay, and the 0.2 added below makes 1.6, just past it, so
    // the two checks enclose the second and a half.
    seconds(1.4f);
    EXPECT_TRUE(trace_->of("end").empty());
    seconds(0.2f);
    // An ASSERT, because the next line reads the first entry.
    ASSERT_EQ(trace_->of("end").size(), 1u) << "the game manager ends the level";
    EXPECT_FALSE(std::get<bool>(trace_->of("end")[0].fields.at("won")));
    EXPECT_TRUE(game::GameManager::is_game_ended);
}

TEST_F(PlayerCombatTest, TheFailPanelEndsTheLevelAtOnceAndOnlyOnce) {
    player()->sendMessage(engine::Name("Death"));
    combat().Show_Level_Fail_Panel();
    EXPECT_EQ(trace_->of("end").size(), 1u);
    // Longer than the second and a half after which the death alone would have ended the level, so
    // a pending end left running would add a second entry.
    seconds(2);
    EXPECT_EQ(trace_->of("end").size(), 1u) << "the pending end was stopped";
    EXPECT_EQ(log_.count("level lost"), 1u);
}

TEST_F(PlayerCombatTest, APaidLifeFillsTheBarAndRemovesThePlayerASecondLater) {
    // Fetched while the player exists. The bar belongs to the level's canvas, so it can still be
    // read at the end, when the player is gone.
    auto* fill = world().find("LevelCanvas/IngamePanel/PlayerBar/Fill")->getComponent<engine::Image>();
    combat().Hit(blowFrom(1.0f, 60));
    // 100 - 60 leaves 40 of 100, so the bar must be below half. It is read without a step,
    // straight after the blow.
    ASSERT_LT(fill->fillAmount, 0.5f);
    combat().Give_Paid_Life();
    // 0.9 seconds and then 0.2 more enclose the one second after which the player is removed.
    seconds(0.9f);
    EXPECT_TRUE(player());
    seconds(0.2f);
    EXPECT_FALSE(player());
    EXPECT_EQ(fill->fillAmount, 1.0f);
}

// ---- against the roster's enemies, on the real clips ----

// The whole road of a combo: the press starts the move, the clip's impact frame runs the hit test, and
// the enemy takes each blow; all three land, so the chain runs 0, 1, 2.
TEST_F(PlayerCombatTest, AComboLandsOnAPracticeDummyAtTheClipsImpactFrames) {
    world().spawn("Dummy", ahead(1.0f) - Vec3::up(), engine::Quat::identity());
    step();
    // No hit test is called here. 0.6 seconds lets a clip pass its impact frame and the move end,
    // while the next press still comes inside the window.
    for (int i = 0; i < 3; ++i) {
        press(INPUTACTION::PUNCH);
        seconds(0.6f);
    }
    EXPECT_EQ(trace_->numbers("attack", "index"), (std::vector<std::int64_t>{0, 1, 2}));
    std::vector<std::int64_t> toDummy;
    // Picks the dummy's entries out of the trace by target, so a blow on anyone else wouldn't
    // disturb the expected damages.
    for (const auto& h : trace_->of("hit"))
        if (h.text("target") == "Dummy") toDummy.push_back(h.number("damage"));
    EXPECT_EQ(toDummy, (std::vector<std::int64_t>{8, 10, 15}));
}

TEST_F(PlayerCombatTest, ABrawlersBlowsReachThePlayerAndTheTraceKeepsItsHealth) {
    const engine::Entity* brawler = world().spawn("Brawler", ahead(1.5f) - Vec3::up(), engine::Quat::identity());
    ASSERT_TRUE(brawler);
    int blows = 0;
    // At most 480 steps, eight seconds, for the enemy to walk up and strike; it ends early at the
    // third blow.
    for (int i = 0; i < 8 * 60 && blows < 3; ++i) {
        const std::size_t before = trace_->of("hit").size();
        step();
        const auto hits = trace_->of("hit");
        // Only steps that added an entry are checked, and at once: a frame later the player's
        // health might no longer be the one the blow left.
        if (hits.size() == before) continue;
        ++blows;
        EXPECT_EQ(hits.back().text("attacker"), brawler->name());
        EXPECT_EQ(hits.back().text("target"), "Player1");
        EXPECT_EQ(hits.back().number("hp"), health().CurrentHp) << "the blow's hp is the player's after it";
    }
    EXPECT_EQ(blows, 3) << "the brawler reached the player";
}

// ---- the trace ----

TEST_F(PlayerCombatTest, AShortFightTracesEveryMoveAndBlowWithTheHealthItLeft) {
    targetAhead();
    press(INPUTACTION::PUNCH);
    combat().CheckForHit();
    seconds(0.5f);
    // Punches and kicks share the place in the chain: the punch was index 0, so the kick continues
    // with its own list at index 1.
    press(INPUTACTION::KICK);  // inside the punch's window, so the kick chain goes on at 1
    std::vector<std::int64_t> hpAfter;
    const DamageObject blow = blowFrom(1.0f, 7);
    for (int i = 0; i < 4; ++i) {
        combat().Hit(blow);
        hpAfter.push_back(health().CurrentHp);
        // The waits put the blows at 0, 0.6, 0.7 and 1.3 seconds. The third follows too closely
        // and is ignored; the fourth is the third that counts and knocks down. The first three
        // leave 93, 86 and 86 hit points.
        seconds(i == 1 ? 0.1f : 0.6f);
    }

    const auto attacks = trace_->of("attack");
    ASSERT_EQ(attacks.size(), 2u);
    EXPECT_EQ(attacks[0].text("unit"), "Player1");
    EXPECT_EQ(attacks[0].text("input"), "PUNCH");
    EXPECT_EQ(attacks[0].number("damage"), 8);
    EXPECT_EQ(attacks[1].text("input"), "KICK");
    EXPECT_EQ(attacks[1].number("index"), 1);
    const auto hits = trace_->of("hit");
    // Four, although the player's punch landed too: a TestTarget keeps its blows to itself and
    // adds nothing to the trace.
    ASSERT_EQ(hits.size(), 4u);
    const std::set<std::string> known = {"ignored", "blocked", "hit", "knockdown", "kill"};
    for (const auto& h : hits) {
        EXPECT_EQ(h.text("attacker"), "Attacker");
        EXPECT_EQ(h.text("target"), "Player1");
        EXPECT_EQ(h.number("damage"), 7);
        EXPECT_TRUE(known.count(h.text("result"))) << h.text("result");
    }
    EXPECT_EQ(trace_->numbers("hit", "hp"), hpAfter);
    EXPECT_EQ(trace_->texts("hit", "result"), (std::vector<std::string>{"hit", "hit", "ignored", "knockdown"}));
}

// A null inflictor has no position or name to offer. The blow must still cost its 3 hit points and
// be traced with an empty text.
TEST_F(PlayerCombatTest, ABlowWithoutAnInflictorIsTracedWithAnEmptyAttacker) {
    combat().Hit(DamageObject(3, nullptr));
    EXPECT_EQ(trace_->texts("hit", "attacker"), std::vector<std::string>{""});
    EXPECT_EQ(trace_->numbers("hit", "hp"), std::vector<std::int64_t>{97});
}

}  // namespace
