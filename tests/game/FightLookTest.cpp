// The fight's look on the real content: the player's and the enemies' animation controllers keep the
// attack timings the combat code relies on, every trigger leads somewhere, the poses read as the moves
// (fists and feet out in front at the impact, bodies flat when down), and every enemy model builds as its own.
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "GameWorld.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/UnitAnimator.h"

namespace {

using engine::AnimatorController;
using engine::AnimatorState;
using engine::Name;
using engine::ParamKind;

// One attack as the tests expect it, with times in seconds. The trigger name doubles as the state
// name: the tests look up both the parameter and the state by it, so a row fits only an attack
// whose state is called the same as its trigger.
struct AttackClip {
    const char* trigger;
    float duration;
    float impact;  // the Check4Hit time
};

// The shared fight names: the player's attack records and the enemies' attacks.
const std::vector<AttackClip> playerAttacks = {
    {"Punch1", 0.35f, 0.15f},      {"Punch2", 0.35f, 0.15f},      {"Punch3", 0.5f, 0.25f},      {"Kick1", 0.4f, 0.18f},
    {"Kick2", 0.4f, 0.18f},        {"Kick3", 0.55f, 0.28f},       {"SwordSlash1", 0.45f, 0.2f}, {"SwordSlash2", 0.45f, 0.2f},
    {"SwordSlash3", 0.6f, 0.3f},   {"SwordAttack1", 0.5f, 0.22f}, {"SwordAttack2", 0.55f, 0.25f}, {"JumpKick", 0.5f, 0.15f},
    {"GroundPunch", 0.5f, 0.25f},  {"GroundKick", 0.5f, 0.25f}};
// These rows also promise a Ready event at the full duration, which the player's rows must not
// have. That is why the two tables are checked by separate tests.
const std::vector<AttackClip> enemyAttacks = {{"Jab", 0.45f, 0.2f},     {"Hook", 0.55f, 0.28f},    {"Uppercut", 0.7f, 0.38f},
                                              {"LowKick", 0.45f, 0.2f}, {"HighKick", 0.6f, 0.3f}, {"HeavySlam", 0.9f, 0.5f}};

// Each name serves as a template to spawn and as the entity to find afterwards. A model added here
// gets its own place on the stage and takes part in the build and colour checks.
const std::vector<std::string> enemyModels = {"EnemyModel",        "EnemyModel_Brawler",  "EnemyModel_Kicker", "EnemyModel_Guard",
                                              "EnemyModel_Bruiser", "EnemyModel_Champion", "EnemyModel_Boss",   "EnemyModel_Dummy"};
const std::vector<std::string> unitParts = {"Torso", "Head", "ArmFront", "ArmBack", "LegFront", "LegBack"};

class FightLookTest : public testing_support::ContentTest {
protected:
    // A non-void function cannot use ASSERT, so a failed load is recorded here and still returns
    // null. Callers follow up with their own ASSERT_TRUE before they dereference it where a
    // failure is to stop the test.
    std::shared_ptr<const AnimatorController> controller(const std::string& name) {
        std::string error;
        auto c = AnimatorController::load(resources(), name, error);
        EXPECT_TRUE(c) << error;
        return c;
    }
    // Looks in the first layer only and gives null for an unknown name. The pointer reaches into
    // the controller's own list, so it is good for as long as the caller holds the controller.
    static const AnimatorState* state(const AnimatorController& c, const std::string& name) {
        const int i = c.stateIndex(0, Name(name));
        return i < 0 ? nullptr : &c.layers()[0].states[static_cast<std::size_t>(i)];
    }
    // The state the first transition on a trigger leads to (empty when none does).
    static std::string stateOfTrigger(const AnimatorController& c, const std::string& trigger) {
        const int param = c.paramIndex(Name(trigger));
        // Transitions are taken in list order whatever state they start from, so the answer says
        // where a trigger leads, not from where it can fire. A condition counts only in mode If on
        // this very parameter.
        for (const auto& t : c.layers()[0].transitions)
            for (const auto& cond : t.conditions)
                if (cond.param == param && cond.mode == engine::AnimatorCondition::Mode::If)
                    return c.layers()[0].states[static_cast<std::size_t>(t.to)].name.str();
        return {};
    }
    // Keeps the order of the state's event list and any duplicates. Comparing the result with a
    // one-element vector therefore checks the time and that the event occurs exactly once.
    static std::vector<float> eventTimes(const AnimatorState& s, const char* method) {
        std::vector<float> times;
        for (const auto& e : s.events)
            if (e.method == Name(method)) times.push_back(e.time);
        return times;
    }
    // Where a limb ends: the far end of its box (below its joint at rest), in world space.
    static engine::Vec3 tip(engine::Entity& part) {
        const auto* mesh = part.getComponent<engine::MeshRenderer>();
        // The offset is the centre of the box, so half the height below it is the free end. With
        // an offset of (0, -0.3, 0) and a height of 0.6 the local point is (0, -0.6, 0), and the
        // part's transform then carries the joint's rotation into it. The part must have a
        // MeshRenderer.
        return part.transform().transformPoint(mesh->offset + engine::Vec3{0, -mesh->size.y / 2, 0});
    }
    // A small stage off the build list (so no unit is in the showcase scene): the arena floor, the player
    // and every enemy model side by side.
    void stage() {
        std::string entities = R"({"template": "Arena1"}, {"template": "Player1", "position": [0, 0, 0]})";
        // The player stands at x 0 and model i at 3 * (i + 1), so the eight models stand at x 3 to
        // 24, three metres apart. Each piece brings its own leading comma, which is why the
        // player's entry comes first without one.
        for (std::size_t i = 0; i < enemyModels.size(); ++i)
            entities += R"(, {"template": ")" + enemyModels[i] + R"(", "position": [)" + std::to_string(3.0 * (i + 1)) + ", 0, 0]}";
        resources().addScene("fightlook", R"({"entities": [)" + entities + "]}");
        load("fightlook");
        step();
    }
    // The entity has to exist: the expectation puts the missing name in the log, and the reference
    // is taken right after it.
    engine::Entity& model(const std::string& name) {
        engine::Entity* e = world().find(name);
        EXPECT_TRUE(e) << name;
        return *e;
    }
    // Plays a state from its start and runs the world to `seconds` into it.
    void playTo(engine::Animator& a, const std::string& name, float seconds) {
        a.play(Name(name));
        // A step is a sixtieth of a second, so a time is rounded to the nearest frame: 0.15 s is 9
        // steps, and 0.28 s is 16.8 and becomes 17. The pose can thus be up to half a frame away
        // from the exact time.
        step(static_cast<int>(std::lround(seconds * 60.0f)));
    }
};

TEST_F(FightLookTest, EveryPlayerAttackPlaysForItsDurationAndHitsOnceAtItsImpactWithoutReportingReady) {
    auto c = controller("PlayerUnit");
    ASSERT_TRUE(c);
    for (const AttackClip& a : playerAttacks) {
        SCOPED_TRACE(a.trigger);
        const int param = c->paramIndex(Name(a.trigger));
        // This must stop the test before the lookup below: an unknown name gives a negative index,
        // and cast to std::size_t that would read far outside the list.
        ASSERT_GE(param, 0);
        EXPECT_EQ(c->params()[static_cast<std::size_t>(param)].kind, ParamKind::Trigger);
        const AnimatorState* s = state(*c, a.trigger);
        ASSERT_TRUE(s);
        EXPECT_FLOAT_EQ(s->length, a.duration);
        EXPECT_FALSE(s->loop);
        // The times are compared exactly, not within a tolerance, so the controller has to hold
        // the same float as the table. A second Check4Hit would make the vectors differ in length
        // and fail here too.
        EXPECT_EQ(eventTimes(*s, "Check4Hit"), std::vector<float>{a.impact});
        EXPECT_TRUE(eventTimes(*s, "Ready").empty());
        EXPECT_TRUE(s->behaviours.empty()) << "no end-of-state report: the combat code schedules Ready";
        EXPECT_FALSE(s->tracks.empty());
    }
    for (const AttackClip& a : playerAttacks) EXPECT_EQ(stateOfTrigger(*c, a.trigger), a.trigger);
}

// For an enemy the clip itself reports the end of the attack: Ready has to sit at the same time as
// the state's length. Moving one without the other breaks the comparison with a.duration.
TEST_F(FightLookTest, EveryEnemyAttackHitsAtItsImpactAndReportsReadyAtItsVeryEnd) {
    auto c = controller("EnemyUnit");
    ASSERT_TRUE(c);
    for (const AttackClip& a : enemyAttacks) {
        SCOPED_TRACE(a.trigger);
        EXPECT_EQ(stateOfTrigger(*c, a.trigger), a.trigger);
        const AnimatorState* s = state(*c, a.trigger);
        ASSERT_TRUE(s);
        EXPECT_FLOAT_EQ(s->length, a.duration);
        EXPECT_EQ(eventTimes(*s, "Check4Hit"), std::vector<float>{a.impact});
        EXPECT_EQ(eventTimes(*s, "Ready"), std::vector<float>{a.duration});
    }
}

TEST_F(FightLookTest, EveryOtherTriggerLeadsToItsStateWithTheAgreedClipLength) {
    struct Case {
        const char* controller;
        const char* trigger;
        const char* state;
        float length;  // 0: any
    };
    // A length of 0 leaves the clip's length open and checks the rest of the row. Trigger and
    // state have separate columns although the two names agree in the present rows.
    for (const Case& k : {Case{"PlayerUnit", "Hit1", "Hit1", 0.4f}, Case{"PlayerUnit", "Hit2", "Hit2", 0.4f},
                          Case{"PlayerUnit", "KnockDown_Up", "KnockDown_Up", 0}, Case{"PlayerUnit", "KnockDown_Down", "KnockDown_Down", 0},
                          Case{"PlayerUnit", "KnockDown_End", "KnockDown_End", 0}, Case{"PlayerUnit", "StandUp", "StandUp", 0.8f},
                          Case{"PlayerUnit", "JumpUp", "JumpUp", 0}, Case{"PlayerUnit", "JumpKick", "JumpKick", 0.5f},
                          Case{"EnemyUnit", "Idle", "Idle", 0}, Case{"EnemyUnit", "Hit1", "Hit1", 0.4f}, Case{"EnemyUnit", "Hit2", "Hit2", 0.4f},
                          Case{"EnemyUnit", "Defend", "Defend", 0.4f}, Case{"EnemyUnit", "KnockDown_Up", "KnockDown_Up", 0},
                          Case{"EnemyUnit", "KnockDown_Down", "KnockDown_Down", 0}, Case{"EnemyUnit", "KnockDown_End", "KnockDown_End", 0},
                          Case{"EnemyUnit", "StandUp", "StandUp", 1.1f}, Case{"EnemyUnit", "GroundHit", "GroundHit", 0.5f},
                          Case{"EnemyUnit", "Death", "Death", 1.2f}}) {
        SCOPED_TRACE(std::string(k.controller) + " " + k.trigger);
        auto c = controller(k.controller);
        ASSERT_TRUE(c);
        ASSERT_GE(c->paramIndex(Name(k.trigger)), 0);
        EXPECT_EQ(c->params()[static_cast<std::size_t>(c->paramIndex(Name(k.trigger)))].kind, ParamKind::Trigger);
        EXPECT_EQ(stateOfTrigger(*c, k.trigger), k.state);
        const AnimatorState* s = state(*c, k.state);
        ASSERT_TRUE(s);
        if (k.length > 0) {
            EXPECT_FLOAT_EQ(s->length, k.length);
        }
    }
    auto enemy = controller("EnemyUnit");
    // The enemy's Defend lasts 0.4 s and reports Ready at 0.4 s, so the block ends itself. The
    // state is dereferenced without a check because the table above has already asserted that it
    // exists.
    EXPECT_EQ(eventTimes(*state(*enemy, "Defend"), "Ready"), std::vector<float>{0.4f});
    auto player = controller("PlayerUnit");
    // These names must not be parameters of the player's controller, where Hit1, Hit2 and the
    // KnockDown_ phases stand instead. A missing parameter shows as a negative index.
    for (const char* gone : {"Hit", "KnockDown"}) {
        EXPECT_LT(player->paramIndex(Name(gone)), 0) << gone;
    }
    // The same names differ in kind between the controllers. Defend and Death are bools on the
    // player, held until they are cleared, while the enemy table above expects them as triggers
    // and the enemy's lasting death flag is isDead.
    for (const char* flag : {"Defend", "Death", "JumpKickActive"})
        EXPECT_EQ(player->params()[static_cast<std::size_t>(player->paramIndex(Name(flag)))].kind, ParamKind::Bool) << flag;
    EXPECT_EQ(enemy->params()[static_cast<std::size_t>(enemy->paramIndex(Name("isDead")))].kind, ParamKind::Bool);
    EXPECT_EQ(enemy->params()[static_cast<std::size_t>(enemy->paramIndex(Name("MovementSpeed")))].kind, ParamKind::Float);
}

TEST_F(FightLookTest, EveryEnemyModelBuildsWithItsAnimatorBridgeAndItsOwnColours) {
    stage();
    std::map<std::string, engine::Color> torsos = {
        {"Player1", world().find("Player1/Model/Torso")->getComponent<engine::MeshRenderer>()->color}};
    // Only registered here. It is loaded after the loop, because the models of the first stage are
    // still needed until then; their colours are copied into the map and so outlast the change of
    // scene.
    resources().addScene("second", R"({"entities": [{"template": "Player2"}]})");
    for (const std::string& name : enemyModels) {
        SCOPED_TRACE(name);
        engine::Entity& m = model(name);
        const auto* animator = m.getComponent<engine::Animator>();
        ASSERT_TRUE(animator);
        EXPECT_EQ(animator->controller.name, "EnemyUnit");
        EXPECT_TRUE(animator->hasController());
        const auto* bridge = m.getComponent<game::UnitAnimator>();
        ASSERT_TRUE(bridge);
        EXPECT_FALSE(bridge->is_player);
        EXPECT_EQ(bridge->HitEffect.name, "HitEffect");
        EXPECT_EQ(bridge->DefendEffect.name, "DefendEffect");
        EXPECT_EQ(bridge->DustEffectLand.name, "DustEffect");
        for (const std::string& part : unitParts) EXPECT_TRUE(m.findChild(part) && m.findChild(part)->getComponent<engine::MeshRenderer>()) << part;
        // Facing local -x, as the player's model does.
        EXPECT_LT(m.findChild("Head/Face")->transform().localPosition().x, 0);
        // The plain EnemyModel has to build like the others but is left out of the colour
        // comparison, so it may share its torso colour with another unit.
        if (name != "EnemyModel") torsos[name] = m.findChild("Torso")->getComponent<engine::MeshRenderer>()->color;
    }
    load("second");
    torsos["Player2"] = world().find("Player2/Model/Torso")->getComponent<engine::MeshRenderer>()->color;
    // Starting the inner loop after the outer one compares each pair once. Seven enemies and two
    // players make nine torsos and 36 pairs.
    for (auto a = torsos.begin(); a != torsos.end(); ++a)
        for (auto b = std::next(a); b != torsos.end(); ++b) {
            // The distance in red, green and blue, without alpha. Two torsos that differ by 0.2 in
            // red and 0.1 in green are 0.224 apart and fail, while 0.2 in both gives 0.283 and
            // passes.
            const float d = std::hypot(a->second.r - b->second.r, a->second.g - b->second.g, a->second.b - b->second.b);
            EXPECT_GT(d, 0.25f) << a->first << " and " << b->first << " wear nearly the same colour";
        }
}

TEST_F(FightLookTest, AtTheImpactTheStrikingFistOrFootIsOutInFront) {
    stage();
    struct Case {
        const char* unit;   // the animator's entity
        const char* model;  // the parts' parent
        const char* state;
        float impact;
        const char* limb;
        float reach;       // ahead of the torso's centre (the model faces -x), at least
        float maxHeight;   // the limb's end, at most (ground attacks strike low)
    };
    // The player's animator sits on Player1 but its parts hang under Player1/Model, whereas an
    // enemy has both on the same entity. Hence a case names the two separately. The cases share
    // one stage, since playing a state from its start replaces the pose of the case before.
    for (const Case& k : {Case{"Player1", "Player1/Model", "Punch1", 0.15f, "ArmFront", 0.55f, 2},
                          Case{"Player1", "Player1/Model", "Punch2", 0.15f, "ArmBack", 0.55f, 2},
                          Case{"Player1", "Player1/Model", "Kick1", 0.18f, "LegFront", 0.6f, 2},
                          Case{"Player1", "Player1/Model", "Kick3", 0.28f, "LegFront", 0.5f, 2},
                          Case{"Player1", "Player1/Model", "SwordAttack1", 0.22f, "ArmFront", 0.6f, 2},
                          Case{"Player1", "Player1/Model", "GroundPunch", 0.25f, "ArmFront", 0.4f, 0.6f},
                          Case{"Player1", "Player1/Model", "GroundKick", 0.25f, "LegFront", 0.25f, 0.3f},
                          Case{"EnemyModel", "EnemyModel", "Jab", 0.2f, "ArmFront", 0.55f, 2},
                          Case{"EnemyModel", "EnemyModel", "Hook", 0.28f, "ArmBack", 0.55f, 2},
                          Case{"EnemyModel", "EnemyModel", "LowKick", 0.2f, "LegFront", 0.6f, 0.6f},
                          Case{"EnemyModel", "EnemyModel", "HighKick", 0.3f, "LegFront", 0.6f, 2}}) {
        SCOPED_TRACE(std::string(k.unit) + " " + k.state);
        engine::Entity& unit = model(k.unit);
        engine::Entity* parts = world().find(k.model);
        playTo(*unit.getComponent<engine::Animator>(), k.state, k.impact);
        const engine::Vec3 torso = parts->findChild("Torso")->transform().position();
        const engine::Vec3 end = tip(*parts->findChild(k.limb));
        // The models face -x, so a limb in front has the smaller x and the difference is positive.
        // Measuring from the torso makes the unit's place on the stage drop out: the EnemyModel at
        // x 3 needs the same reach as it would at 0.
        EXPECT_GT(torso.x - end.x, k.reach) << "the end of " << k.limb << " is not out in front";
        EXPECT_LT(end.y - parts->transform().position().y, k.maxHeight);
    }
}

TEST_F(FightLookTest, DownMeansFlatOnTheGroundAndDeathStaysDown) {
    stage();
    engine::Entity& enemy = model("EnemyModel_Bruiser");
    auto* animator = enemy.getComponent<engine::Animator>();
    // Reads the height anew at each call, so one lambda serves the standing, lying and risen
    // poses.
    auto headHeight = [&] { return enemy.findChild("Head")->transform().position().y; };
    auto standing = headHeight();
    // The knock-down is driven as three triggers in turn, each given half a second. After the last
    // the animator has to go on by itself to KnockDownGrounded, the state from which GroundHit and
    // StandUp are tried next.
    animator->setTrigger(Name("KnockDown_Up"));
    step(30);
    animator->setTrigger(Name("KnockDown_Down"));
    step(30);
    animator->setTrigger(Name("KnockDown_End"));
    step(30);
    EXPECT_TRUE(animator->isInState("KnockDownGrounded"));
    EXPECT_LT(headHeight(), 0.5f) << "lying";
    animator->setTrigger(Name("GroundHit"));
    // 40 steps are 0.67 s, longer than the 0.5 s of GroundHit, so the jolt has run out and the
    // return to lying can be seen. In the same way the 75 steps for StandUp are 1.25 s against its
    // 1.1 s.
    step(40);
    EXPECT_TRUE(animator->isInState("KnockDownGrounded")) << "a jolt while lying ends lying";
    animator->setTrigger(Name("StandUp"));
    step(75);
    EXPECT_TRUE(animator->isInState("Idle"));
    EXPECT_NEAR(headHeight(), standing, 0.05f);

    animator->setBool(Name("isDead"), true);
    step(80);
    EXPECT_TRUE(animator->isInState("Death"));
    EXPECT_LT(headHeight(), 0.5f);
    // The triggers and a walking speed are set together to try several ways out of Death at once.
    // None of them may win while isDead stays set.
    for (const char* t : {"Idle", "Hit1", "Jab", "StandUp"}) animator->setTrigger(Name(t));
    animator->setFloat(Name("MovementSpeed"), 2);
    step(30);
    EXPECT_TRUE(animator->isInState("Death")) << "the dead stay down";

    auto* player = model("Player1").getComponent<engine::Animator>();
    // The player's death is the bool Death, not isDead as for the enemies. The 80 steps let the
    // fall finish before the attempts to hit and punch.
    player->setBool(Name("Death"), true);
    step(80);
    EXPECT_TRUE(player->isInState("Death"));
    player->setTrigger(Name("Hit1"));
    player->setTrigger(Name("Punch1"));
    step(10);
    EXPECT_TRUE(player->isInState("Death"));
    EXPECT_LT(world().find("Player1/Model/Head")->transform().position().y - model("Player1").transform().position().y, 0.6f);
}

TEST_F(FightLookTest, TheGuardHoldsWhileSetAndEnemiesWalkEitherWay) {
    stage();
    auto* player = model("Player1").getComponent<engine::Animator>();
    player->setBool(Name("Defend"), true);
    step(3);
    EXPECT_TRUE(player->isInState("Defend"));
    step(90);
    EXPECT_TRUE(player->isInState("Defend")) << "held as long as it is set";
    player->setBool(Name("Defend"), false);
    step(2);
    EXPECT_TRUE(player->isInState("Idle"));

    auto* enemy = model("EnemyModel_Kicker").getComponent<engine::Animator>();
    // The sign gives the direction, and both have to lead to Walk. Since 0.05 already counts as
    // standing, the controller's threshold lies somewhere between 0.05 and 1.2. Each pass ends in
    // Idle, so the second direction starts from rest as well.
    for (float speed : {1.5f, -1.2f}) {
        SCOPED_TRACE(speed);
        enemy->setFloat(Name("MovementSpeed"), speed);
        step(2);
        EXPECT_TRUE(enemy->isInState("Walk"));
        enemy->setFloat(Name("MovementSpeed"), 0.05f);
        step(2);
        EXPECT_TRUE(enemy->isInState("Idle"));
    }
}

TEST_F(FightLookTest, TheHitSparkFlashesThrowsItsRaysOutAndIsGoneWithinAFifthOfASecond) {
    stage();
    engine::Entity* spark = world().spawn("HitEffect", {0, 1.6f, 0}, engine::Quat::identity());
    // A Ref turns false once its entity is gone, which a raw pointer could not show. The spark and
    // its flash go at different times, so each has its own.
    const engine::Ref<engine::Entity> alive(spark);
    engine::Entity* flash = spark->findChild("Burst/Flash");
    ASSERT_TRUE(flash);
    const engine::Ref<engine::Entity> flashAlive(flash);
    // Copied while the flash still exists, because the spread is measured again after the flash
    // has gone.
    const engine::Vec3 centre = flash->transform().position();
    // The distance of the ray nearest to the centre. If that one has moved out by some amount, so
    // has each of the seven.
    auto spread = [&] {
        float nearest = 1e9f;
        for (int i = 1; i <= 7; ++i)
            nearest = std::min(nearest, (spark->findChild("Burst/Ray" + std::to_string(i))->transform().position() - centre).length());
        return nearest;
    };
    // The checks fall after 1, 5, 9 and 13 steps, or about 0.02, 0.08, 0.15 and 0.22 s: flash
    // shown, flash gone, rays out, spark gone. The rays must still exist at the third check, as
    // spread() reads their transforms.
    step();
    const float first = spread();
    ASSERT_TRUE(flashAlive) << "the flash shows at once";
    step(4);
    EXPECT_FALSE(flashAlive) << "the flash lasts a few frames";
    step(4);
    EXPECT_GT(spread(), first + 0.15f) << "every ray flies out";
    step(4);
    EXPECT_FALSE(alive);
}

}  // namespace
