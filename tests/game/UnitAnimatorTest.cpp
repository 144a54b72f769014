// The animator bridge: its silence in the showcase scene, the death flicker and the end-of-state report.
#include <string>
#include <vector>

#include "GameWorld.h"
#include "engine/animation/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/UnitAnimator.h"
#include "game/enemies/EnemyAI.h"
#include "game/input/continous_clicked.h"

namespace {

using engine::Name;
using game::UnitAnimator;

// Shared by the receivers on parent and model alike, so an entry tells which message arrived but
// not which of the two took it. It outlives a single test, which is why the fixture empties it.
std::vector<std::string> received;

// Stands in for the unit's logic and writes down what it is sent. Scenes add it under the type
// name "TestReceiver".
class Receiver : public engine::Component {
public:
    void Ready() { received.push_back("Ready"); }
    void CheckForHit() { received.push_back("CheckForHit"); }
    void BeamOut(bool destroy) { received.push_back(destroy ? "BeamOut true" : "BeamOut false"); }
    // Messages are matched by these registered names, so a method left out here would not receive
    // any.
    static void reflect(engine::TypeBuilder<Receiver>& t) {
        t.method("Ready", &Receiver::Ready).method("CheckForHit", &Receiver::CheckForHit).method("BeamOut", &Receiver::BeamOut);
    }
};

// A small state machine for the tests. The Punch trigger leads from any state to "Punch", which
// lasts 0.3 s, reports its end and then passes to "Idle". Guard drives no transition, so its value
// can be read back without side effects.
constexpr const char* controller = R"({
  "parameters": [{"name": "Punch", "type": "trigger"}, {"name": "Guard", "type": "bool"}],
  "layers": [{"name": "Base", "default": "gp",
    "states": [{"name": "gp", "length": 0.5, "loop": true}, {"name": "Idle", "length": 1, "loop": true},
               {"name": "Punch", "length": 0.3, "behaviours": [{"type": "StateMachineFunctions", "fields": {"NotifyAnimatorOnFinish": true}}]}],
    "transitions": [{"from": "*", "to": "Punch", "conditions": [{"param": "Punch"}]},
                    {"from": "Punch", "to": "Idle", "exitTime": 1.0}]}]
})";

// Scene 0 of the build list is the showcase; "1" is a level.
class UnitAnimatorTest : public testing_support::GameTest {
protected:
    UnitAnimatorTest() {
        // Must come before any scene is loaded, because the scene text refers to the type by this
        // name.
        engine::registerComponent<Receiver>("TestReceiver");
        resources().addController("Unit", controller);
        resources().addTemplate("Spark", R"({"name": "Spark"})");
        // The position in this list is the scene's index, which makes "showcase" 0 and "level" 1.
        resources().setBuildList({"showcase", "level"});
        received.clear();
    }
    // A unit whose bridge sits on a child of an entity with the logic's receiver (an enemy's: its EnemyAI).
    UnitAnimator* unitIn(const std::string& scene, bool player, const std::string& parentLogic = "TestReceiver") {
        // With the default logic the parent has no EnemyAI, which the tests of the missing
        // component rely on. The model carries a receiver of its own, so messages to the bridge's
        // entity can be seen as well.
        const std::string json = std::string(R"({"entities": [{"name": "Unit", "components": [{"type": ")") + parentLogic + R"("}], "children": [
            {"name": "Model", "components": [{"type": "TestReceiver"}, {"type": "Animator", "fields": {"controller": "Unit"}},
              {"type": "UnitAnimator", "fields": {"is_player": )" + std::string(player ? "true" : "false") + R"(, "HitEffect": "Spark"}},
              {"type": "MeshRenderer"}],
             "children": [{"name": "Arm", "components": [{"type": "MeshRenderer"}]}]}]}]})";
        loadScene(scene, json);
        return world().find("Unit/Model")->getComponent<UnitAnimator>();
    }
    // Copies are named "Spark", "Spark 2", ...
    int sparks() const {
        int n = 0;
        // Copies already queued for destruction are left out, as they may still be among the roots
        // until they are removed. The const_cast is needed because world() cannot be called on a
        // const fixture.
        for (const engine::Entity* e : const_cast<UnitAnimatorTest*>(this)->world().roots()) n += e->name().starts_with("Spark") && !e->destroyQueued();
        return n;
    }
};

TEST_F(UnitAnimatorTest, InTheShowcaseNothingReachesTheStateMachineAndHitsShowOncePerSecond) {
    UnitAnimator* bridge = unitIn("showcase", true);
    EXPECT_EQ(bridge->scene_index, 0);
    bridge->SetAnimatorTrigger(Name("Punch"));
    bridge->SetAnimatorBool(Name("Guard"), true);
    bridge->ShowHitEffect();
    // Gives the animator a frame in which it would act on the trigger, had it been passed on.
    step();
    EXPECT_TRUE(bridge->animator->isInState("gp"));
    EXPECT_FALSE(bridge->animator->getBool(Name("Guard")));
    EXPECT_EQ(sparks(), 0);
    bridge->Check4Hit();
    // The second call comes with no time in between and must not add another effect.
    bridge->Check4Hit();
    EXPECT_EQ(sparks(), 1) << "the showcase hit effect shows at most once a second";
    EXPECT_TRUE(received.empty()) << "nothing is passed to the unit's logic";
    // 61 frames of 1/60 s go just past the one-second limit.
    step(61);
    bridge->Check4Hit();
    EXPECT_EQ(sparks(), 2);
}

TEST_F(UnitAnimatorTest, InALevelEventsReachTheUnitsLogic) {
    UnitAnimator* bridge = unitIn("level", false, "EnemyAI");
    auto* enemy = world().find("Unit")->getComponent<game::EnemyAI>();
    // Starts from a state other than IDLE, so the change to IDLE proves that the event arrived.
    enemy->enemyState = game::UNITSTATE::ATTACK;
    bridge->Ready();  // an enemy's actions are its parent's
    EXPECT_EQ(enemy->enemyState, game::UNITSTATE::IDLE);
    EXPECT_TRUE(received.empty()) << "only the parent's EnemyAI takes the enemy's events";
    bridge->ShowHitEffect();
    step();
    EXPECT_EQ(sparks(), 1);
}

TEST_F(UnitAnimatorTest, AnEnemysHitFrameWithoutItsEnemyAIIsReported) {
    // The parent here has a TestReceiver but no EnemyAI. Although that receiver does have a
    // CheckForHit method, the hit must be reported in the log and not passed to it.
    UnitAnimator* bridge = unitIn("level", false);
    bridge->Check4Hit();
    EXPECT_TRUE(received.empty());
    EXPECT_TRUE(log_.contains("no enemy AI component found on gameObject 'Model'."));
}

TEST_F(UnitAnimatorTest, AMissingCombatComponentIsReported) {
    loadScene("level", R"({"entities": [{"name": "Lonely", "components": [{"type": "UnitAnimator", "fields": {"is_player": true}}]}]})");
    world().find("Lonely")->getComponent<UnitAnimator>()->Check4Hit();
    EXPECT_TRUE(log_.contains("no player combat component found on gameObject 'Lonely'."));
}

TEST_F(UnitAnimatorTest, LeavingAStateThatReportsItsEndSendsReady) {
    UnitAnimator* bridge = unitIn("level", false);
    bridge->SetAnimatorTrigger(Name("Punch"));
    step();
    EXPECT_TRUE(bridge->animator->isInState("Punch"));
    // Drops whatever entering the punch may have sent, so the count below covers the end of the
    // state alone.
    received.clear();
    // 25 frames are about 0.42 s, longer than the 0.3 s punch, so its exit to "Idle" lies inside
    // them.
    step(25);
    EXPECT_TRUE(bridge->animator->isInState("Idle"));
    // To the bridge's own entity; the bridge passes it on to an EnemyAI only, which this parent lacks.
    EXPECT_EQ(std::count(received.begin(), received.end(), "Ready"), 1);
}

TEST_F(UnitAnimatorTest, APlayersDeathFlickerSpeedsUpForTwoSecondsThenRemovesTheUnit) {
    UnitAnimator* bridge = unitIn("level", true);
    // These references turn false once their target is destroyed, so they can be tested after the
    // unit has gone, where a raw pointer could not.
    const engine::Ref<engine::Entity> model(&bridge->entity());
    const engine::Ref<engine::MeshRenderer> arm(world().find("Unit/Model/Arm")->getComponent<engine::MeshRenderer>());
    bridge->FlickerSequence(0.5f);
    int flips = 0;
    bool last = arm->enabled();
    // 0.5 s of waiting, then 2 s of flicker: 150 frames in all.
    for (int i = 0; i < 147; ++i) {
        step();
        // Compares the renderer with the frame before, so at most one flip is counted per frame.
        if (arm->enabled() != last) ++flips;
        last = arm->enabled();
    }
    EXPECT_TRUE(model) << "still flickering just before the end";
    EXPECT_GT(flips, 10);
    // Frames 148 to 151, one more than the 150 of the full sequence. The arm has to go together
    // with the model it hangs on.
    step(4);
    EXPECT_FALSE(model);
    EXPECT_FALSE(arm);
}

TEST_F(UnitAnimatorTest, AnEnemysFlickerBeamsOutAndGoesOnceItsPartsHaveDissolved) {
    loadScene("level", R"({"entities": [{"name": "Unit", "components": [{"type": "TestReceiver"}], "children": [
        {"name": "Model", "components": [{"type": "TestReceiver"}, {"type": "Animator", "fields": {"controller": "Unit"}},
          {"type": "UnitAnimator", "fields": {"is_player": false}}, {"type": "BeamController"}],
         "children": [{"name": "Arm", "components": [{"type": "MeshRenderer"}, {"type": "Beam"}]}]}]}]})");
    step();  // the controller finds its parts before its first frame
    auto* bridge = world().find("Unit/Model")->getComponent<UnitAnimator>();
    const engine::Ref<engine::Entity> model(&bridge->entity());
    const engine::Ref<engine::MeshRenderer> arm(world().find("Unit/Model/Arm")->getComponent<engine::MeshRenderer>());
    bridge->FlickerSequence(0.2f);
    // The wait of 0.2 s is 12 frames, and one more lets the beam-out message go out.
    step(13);
    EXPECT_EQ(std::count(received.begin(), received.end(), "BeamOut false"), 1);
    // About one second into a dissolve of two, where the arm's alpha should have fallen halfway.
    step(60);
    ASSERT_TRUE(model);
    EXPECT_NEAR(arm->color.a, 0.5f, 0.02f) << "half dissolved a second in";
    // 60 + 55 = 115 frames, roughly 1.9 s into the dissolve, so the model must still exist. Ten
    // more frames carry it past 2 s.
    step(55);
    EXPECT_TRUE(model) << "still dissolving";
    step(10);
    EXPECT_FALSE(model) << "gone with its 2 s dissolve";
}

// The player's layout: the bridge shares its entity with the combat component and answers some of the same
// event names. Every event, delivered as the animation delivers it, reaches its receivers without ever
// coming back to the bridge.
TEST_F(UnitAnimatorTest, NoEventOfThePlayersBridgeComesBackToIt) {
    loadScene("level", R"({"entities": [{"name": "Hero", "tag": "Player", "components": [
        {"type": "PlayerCombat"}, {"type": "Animator", "fields": {"controller": "Unit"}},
        {"type": "UnitAnimator", "fields": {"is_player": true}}]}]})");
    engine::Entity& hero = *world().find("Hero");
    const engine::TypeInfo& bridge = hero.getComponent<UnitAnimator>()->typeInfo();
    // Goes through the bridge's reflected methods instead of a fixed list, so an event added later
    // is tested without changing this code.
    for (const engine::MethodInfo& event : bridge.methods) {
        if (event.name == Name("destroy_me") || event.name == Name("FlickerSequence")) continue;  // they end the unit
        // The argument is built to match the kind the event declares; an event that takes none is
        // sent an empty one.
        engine::MessageArg arg;
        switch (event.param) {
            case engine::ArgKind::Bool: arg = true; break;
            case engine::ArgKind::Int: arg = 1; break;
            case engine::ArgKind::Float: arg = 0.5f; break;
            case engine::ArgKind::String: arg = std::string("FootStep"); break;
            default: break;
        }
        // Cleared per event, so a failure points at the event being sent and not at an earlier
        // one.
        log_.clear();
        // With a required receiver, an event nobody takes shows up in the log, which the last
        // check below looks for.
        hero.sendMessage(event.name, arg, engine::Receiver::Required);
        EXPECT_FALSE(log_.contains("came back")) << event.name.str();
        EXPECT_FALSE(log_.contains("runaway")) << event.name.str();
        EXPECT_FALSE(log_.contains("has no receiver")) << event.name.str();
    }
}

// A held fire button has the player's bridge spawn a bullet every frame; a bridge without a combat
// component leaves each copy where it was spawned.
TEST_F(UnitAnimatorTest, AHeldFireButtonSpawnsABulletEveryFrame) {
    resources().addTemplate("ProjectileBullet", R"({"name": "ProjectileBullet"})");
    loadScene("level", R"({"entities": [
        {"name": "Hero", "tag": "Player", "position": [3, 0, 0], "components": [{"type": "UnitAnimator", "fields": {"is_player": true}}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
          {"name": "fire", "components": [{"type": "RectLayout"}, {"type": "Image"}, {"type": "continous_clicked"}]}]}]})");
    // Matches by prefix because later copies get a number after the name.
    auto bullets = [&] {
        int n = 0;
        for (const engine::Entity* e : world().roots()) n += e->name().starts_with("ProjectileBullet");
        return n;
    };
    // Lets the button have its first frame, in which it looks for the player, before it is
    // pressed.
    step();
    auto* fire = world().find("Canvas/fire")->getComponent<game::continous_clicked>();
    fire->onPointerDown({});
    step(3);
    EXPECT_EQ(bullets(), 3);
    fire->onPointerUp({});
    step(3);
    EXPECT_EQ(bullets(), 3) << "released: no more";
    // The hero stands at x = 3, so a bullet at the origin shows that it was not moved to the
    // player.
    for (const engine::Entity* e : world().roots())
        if (e->name().starts_with("ProjectileBullet")) {
            EXPECT_EQ(e->transform().position(), (engine::Vec3{})) << "left unplaced";
        }
}

TEST_F(UnitAnimatorTest, AFireButtonWithoutAPlayerSaysSo) {
    loadScene("level", R"({"entities": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
          {"name": "fire", "components": [{"type": "RectLayout"}, {"type": "Image"}, {"type": "continous_clicked"}]}]}]})");
    step();
    // Reported from the first frame alone, before any press. Holding the button then brings the
    // second message in the next frame.
    EXPECT_TRUE(log_.contains("Player object is not found"));
    world().find("Canvas/fire")->getComponent<game::continous_clicked>()->onPointerDown({});
    step();
    EXPECT_TRUE(log_.contains("FPSInputController is not found on player"));
}

}  // namespace
