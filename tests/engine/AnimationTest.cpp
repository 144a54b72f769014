// Animation controllers: states, transitions, triggers, events and behaviours.
#include "TestWorld.h"
#include "engine/EngineTypes.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/animation/BehaviourRegistry.h"
#include "engine/core/Random.h"

namespace {

using engine::Animator;
using engine::Name;

// Shared by both recorders below, so messages and behaviour callbacks land in one list in the
// order they ran. It outlives each test, which is why the fixture's constructor empties it.
std::vector<std::string> trace;

// Records the animation events it receives.
class EventSink : public engine::Component {
public:
    // The frame number lets a test tell in which frame the event fired, not just that it did.
    void Step() { trace.push_back("Step@" + std::to_string(world().time().frameCount())); }
    void Say(const std::string& s) { trace.push_back("Say " + s); }
    // Events name their method by text, so these strings must match the "method" values in
    // controllerJson. Say takes the event's "string" value as its argument.
    static void reflect(engine::TypeBuilder<EventSink>& t) { t.method("Step", &EventSink::Step).method("Say", &EventSink::Say); }
};

// The label comes from the "fields" object in the controller through reflect(), so one type can
// serve both Punch1 and Hit1 and still leave distinguishable entries in the trace.
struct Notify : engine::StateBehaviourOf<Notify> {
    std::string label;
    void onStateEnter(Animator&, int) override { trace.push_back("enter " + label); }
    void onStateExit(Animator&, int) override { trace.push_back("exit " + label); }
    static void reflect(engine::TypeBuilder<Notify>& t) { t.field("label", &Notify::label); }
};

// The times here are what the tests calculate with. Hit1 may interrupt itself because its
// any-state transition leaves canTransitionToSelf out, while Fall switches it off. Fall has no
// transition of its own, so only a Hit leads out of it. The fuzz test also takes this text as its
// valid starting point.
const char* controllerJson = R"({
  "parameters": [{"name": "Punch", "type": "trigger"}, {"name": "Hit", "type": "trigger"},
                 {"name": "isGrounded", "type": "bool", "default": true}, {"name": "MovementSpeed", "type": "float"}],
  "layers": [{"name": "Base", "default": "Idle",
    "states": [
      {"name": "Idle", "length": 1.0, "loop": true},
      {"name": "Walk", "length": 0.5, "loop": true, "events": [{"time": 0.25, "method": "Step"}]},
      {"name": "Punch1", "length": 0.4, "events": [{"time": 0.2, "method": "Say", "string": "hit frame"}],
       "behaviours": [{"type": "TestNotify", "fields": {"label": "punch"}}]},
      {"name": "Hit1", "length": 0.5, "behaviours": [{"type": "TestNotify", "fields": {"label": "hit"}}]},
      {"name": "Fall", "length": 1.0, "loop": true}
    ],
    "transitions": [
      {"from": "Idle", "to": "Walk", "conditions": [{"param": "MovementSpeed", "mode": "greater", "threshold": 0.1}]},
      {"from": "Walk", "to": "Idle", "conditions": [{"param": "MovementSpeed", "mode": "less", "threshold": 0.1}]},
      {"from": "Idle", "to": "Punch1", "conditions": [{"param": "Punch"}]},
      {"from": "Punch1", "to": "Idle", "exitTime": 1.0},
      {"from": "Hit1", "to": "Idle", "exitTime": 1.0},
      {"from": "*", "to": "Hit1", "conditions": [{"param": "Hit"}]},
      {"from": "*", "to": "Fall", "conditions": [{"param": "isGrounded", "mode": "ifNot"}], "canTransitionToSelf": false}
    ]}]
})";

class AnimationTest : public testing_support::WorldTest {
protected:
    // The JSON refers to components and behaviours by registered name, so the registrations come
    // before any scene or controller is read. The controller is only added to the resources here;
    // a test picks it up through makeAnimator().
    AnimationTest() {
        engine::registerEngineTypes();
        engine::registerComponent<EventSink>("AnimationEventSink");
        engine::registerStateBehaviour<Notify>("TestNotify");
        resources().addController("Unit", controllerJson);
        trace.clear();
    }
    // Builds the entity in code with no controller named, for a test that wants to set one itself.
    // Later calls return the same animator.
    Animator& unit() {
        if (!animator_) {
            engine::Entity* e = world().createEntity("unit");
            e->addComponent<EventSink>();
            animator_ = e->addComponent<Animator>();
        }
        return *animator_;
    }
    // Takes the scene route, so the animator gets its controller name from the component's fields.
    // It leaves animator_ unset, and unit() would therefore create a second entity named 'unit'.
    Animator* makeAnimator() {
        loadScene("s", R"({"entities": [{"name": "unit", "components": [
            {"type": "AnimationEventSink"}, {"type": "Animator", "fields": {"controller": "Unit"}}]}]})");
        return world().find("unit")->getComponent<Animator>();
    }
    Animator* animator_ = nullptr;
};

TEST_F(AnimationTest, ATriggerMovesToItsStateAndIsConsumed) {
    Animator* a = makeAnimator();
    step(1, 0.1);
    EXPECT_EQ(a->currentState(), Name("Idle"));
    a->setTrigger(Name("Punch"));
    // The trigger is only acted on in the next step. That frame enters Punch1 at 0 s, so the trace
    // holds the enter entry and not yet the event at 0.2 s.
    step(1, 0.1);
    EXPECT_EQ(a->currentState(), Name("Punch1"));
    EXPECT_EQ(trace, (std::vector<std::string>{"enter punch"}));
    // Consumed: after the punch ends (exit time 1.0) the animator rests in Idle instead of punching again.
    step(6, 0.1);
    EXPECT_EQ(a->currentState(), Name("Idle"));
    EXPECT_EQ(trace, (std::vector<std::string>{"enter punch", "Say hit frame", "exit punch"}));
}

TEST_F(AnimationTest, AnEventFiresOnceAtItsTime) {
    Animator* a = makeAnimator();
    a->setTrigger(Name("Punch"));
    step(1, 0.1);  // into Punch1, at 0 s
    // Drops the "enter punch" entry, so what follows can only come from the event.
    trace.clear();
    step(1, 0.1);  // 0.1 s
    EXPECT_TRUE(trace.empty());
    step(1, 0.15);  // 0.25 s: the event at 0.2 s fires in this frame
    EXPECT_EQ(trace, (std::vector<std::string>{"Say hit frame"}));
    step(1, 0.1);  // 0.35 s
    EXPECT_EQ(trace.size(), 1u);
}

TEST_F(AnimationTest, ALoopingStateFiresItsEventEveryLoopEvenInALongFrame) {
    Animator* a = makeAnimator();
    // Walk needs more than 0.1 here. The value stays above the threshold for the whole test, so
    // the transition back to Idle never applies.
    a->setFloat(Name("MovementSpeed"), 3);
    step(1, 0.1);  // Idle -> Walk
    EXPECT_EQ(a->currentState(), Name("Walk"));
    step(5, 0.1);  // 0.5 s of walking: one loop, one step at 0.25 s
    // Frame 1 enters Walk at 0 s and frames 2, 3 and 4 reach 0.1, 0.2 and 0.3 s. The event at 0.25
    // s is therefore passed in frame 4.
    EXPECT_EQ(trace, (std::vector<std::string>{"Step@4"}));
    trace.clear();
    step(1, 1.0 / 3.0);  // 0.5 -> 0.833 s: the second loop's step at 0.75 s
    step(1, 1.0 / 3.0);  // 0.833 -> 1.167 s: none (the next is at 1.25 s)
    EXPECT_EQ(trace.size(), 1u);
    a->speed = 3;  // now 1 s of clip per third of a second: two loops, two steps
    trace.clear();
    // The clip runs from about 1.167 to 2.167 s in this one frame, passing 1.25 and 1.75 s.
    // Checking only the position within the loop would miss one of them.
    step(1, 1.0 / 3.0);
    EXPECT_EQ(trace.size(), 2u);
    // Normalized time keeps counting whole loops instead of wrapping to 0..1: 2.1667 s over a 0.5
    // s clip is about 4.33.
    EXPECT_NEAR(a->normalizedTime(), (1.1667f + 1.0f) / 0.5f, 1e-2);
}

TEST_F(AnimationTest, AnyStateTransitionsComeFirstAndMayRestartTheirOwnState) {
    Animator* a = makeAnimator();
    a->setTrigger(Name("Hit"));
    // In the controller's list the Idle to Punch1 transition stands before the any-state one, so
    // the hit does not win by list order.
    a->setTrigger(Name("Punch"));  // from Idle too, but the any-state hit wins
    step(1, 0.1);
    EXPECT_EQ(a->currentState(), Name("Hit1"));
    // Two frames bring Hit1 to 0.2 s of 0.5 s, or 0.4 normalized. Without a restart the next frame
    // would show 0.6, which makes the 0 below meaningful.
    step(2, 0.1);
    a->setTrigger(Name("Hit"));
    step(1, 0.1);
    EXPECT_EQ(a->currentState(), Name("Hit1"));
    EXPECT_NEAR(a->normalizedTime(), 0.0f, 1e-6);  // restarted
    // A state that transitions to itself gets a full exit and then a fresh enter.
    EXPECT_EQ(trace, (std::vector<std::string>{"enter hit", "exit hit", "enter hit"}));
}

TEST_F(AnimationTest, BoolConditionsHoldTheirStateWithoutRetriggeringIt) {
    Animator* a = makeAnimator();
    // The parameter defaults to true, so the fall begins only now. Its condition then holds in
    // every later frame, and only canTransitionToSelf keeps the state from restarting each time.
    a->setBool(Name("isGrounded"), false);
    step(1, 0.1);
    EXPECT_EQ(a->currentState(), Name("Fall"));
    step(5, 0.1);
    EXPECT_EQ(a->currentState(), Name("Fall"));
    EXPECT_NEAR(a->normalizedTime(), 0.5f, 1e-4);  // not restarted each frame
    // Unlike a trigger, a bool is not used up by the transition it causes.
    EXPECT_FALSE(a->getBool(Name("isGrounded")));
}

TEST_F(AnimationTest, AtTimeScaleZeroAnimationStands) {
    Animator* a = makeAnimator();
    a->setFloat(Name("MovementSpeed"), 3);
    step(1, 0.1);
    // Set only after Walk was entered, so the animator stands in a state that has an event. At
    // normal speed the 3 s below would be six loops with six steps.
    world().time().setTimeScale(0);
    step(30, 0.1);
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(a->normalizedTime(), 0.0f);
}

TEST_F(AnimationTest, MissingParametersAndReceiversAreReported) {
    Animator* a = makeAnimator();
    // A name the controller lacks is reported by the call itself, with no frame needed in between.
    a->setTrigger(Name("Jump"));
    EXPECT_TRUE(log_.contains("animator on 'unit' has no trigger 'Jump'"));
    // The parameter exists but is a float. Lookup goes by name and type together, so the mismatch
    // reads as a missing bool.
    a->setBool(Name("MovementSpeed"), true);
    EXPECT_TRUE(log_.contains("has no bool 'MovementSpeed'"));
    world().find("unit")->getComponent<EventSink>()->setEnabled(false);  // still receives: disabled, not gone
    world().destroy(world().find("unit")->getComponent<EventSink>());
    step(1);
    a->setFloat(Name("MovementSpeed"), 3);
    // The first frame enters Walk and the rest pass its event repeatedly, now with no component
    // left to take the message.
    step(30, 0.1);
    EXPECT_TRUE(log_.contains("message 'Step' has no receiver on 'unit'"));
}

TEST_F(AnimationTest, ControllerErrorsNameTheFileAndPath) {
    // Each pair is a controller with one mistake and a fragment its error must contain, mostly the
    // end of the JSON path with the reason. In the last case the trailing comma is the 41st
    // character, so the brace after it sits at offset 41 counted from zero and at column 42
    // counted from one.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"layers": [{"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "exitTime": 1}]}]})",
         "<controller Bad>: /layers/0/transitions/0/to: no state 'B' in this layer"},
        {R"({"layers": [{"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A", "conditions": [{"param": "Go"}]}]}]})",
         "/layers/0/transitions/0/conditions/0/param: no parameter 'Go'"},
        {R"({"parameters": [{"name": "Go", "type": "trigger"}], "layers": [{"states": [{"name": "A"}],
             "transitions": [{"from": "A", "to": "A", "conditions": [{"param": "Go", "mode": "greater"}]}]}]})",
         "/conditions/0/mode: mode \"greater\" does not fit the parameter 'Go'"},
        {R"({"layers": [{"states": [{"name": "A", "length": 0}]}]})", "/layers/0/states/0/length: a state's clip length must be more than 0 s"},
        {R"({"layers": [{"states": [{"name": "A", "events": [{"time": 2, "method": "X"}]}]}]})", "/states/0/events/0/time: an event's time must lie within the clip"},
        {R"({"layers": [{"states": [{"name": "A", "behaviours": [{"type": "Nope"}]}]}]})", "/behaviours/0/type: unknown state behaviour 'Nope'"},
        {R"({"layers": [{"states": [{"name": "A"}, {"name": "A"}]}]})", "/layers/0/states/1/name: two states of this layer are named 'A'"},
        {R"({"parameters": [{"name": "P", "type": "int"}], "layers": [{"states": [{"name": "A"}]}]})", "/parameters/0/type: a parameter is a"},
        {R"({"layers": []})", "/layers: a controller needs at least one layer"},
        {R"({"layers": [{"states": [{"name": "A", "tracks": [{"path": "Arm", "property": "size", "keys": [[0, [0, 0, 0]]]}]}]}]})",
         "/states/0/tracks/0/property: a track's property is"},
        {R"({"layers": [{"states": [{"name": "A", "tracks": [{"path": "Arm", "keys": [[0.5, [0, 0, 0]], [0.1, [1, 0, 0]]]}]}]}]})",
         "/tracks/0/keys/1: keys must come in time order"},
        {R"({"layers": [{"states": [{"name": "A", "tracks": [{"path": "Arm", "keys": []}]}]}]})", "/tracks/0/keys: a track needs at least one key"},
        {R"({"layers": [{"states": [{"name": "A"}]}],})", "<controller Bad>: byte offset 41 (line 1, column 42): /layers: syntax error while parsing object key"},
    };
    for (auto [json, message] : cases) {
        log_.clear();
        // A new set of resources per case lets every controller use the name "Bad" without meeting
        // the one before.
        engine::Resources fresh;
        fresh.addController("Bad", json);
        std::string file;
        try {
            // Both calls stand inside the try, so a syntax error and a content error are checked
            // the same way whichever call throws.
            engine::AnimatorController::read(fresh.controllerJson("Bad", file), file);
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "accepted: " << json;
        } catch (const engine::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
}

TEST_F(AnimationTest, StatesPoseTheEntitiesBelowAndLeaveThemAtRestAfterwards) {
    resources().addController("Swing", R"({"parameters": [{"name": "Punch", "type": "trigger"}],
      "layers": [{"default": "Idle", "states": [
        {"name": "Idle", "length": 1, "loop": true},
        {"name": "Punch", "length": 0.5, "tracks": [
          {"path": "Arm", "keys": [[0, [0, 0, 0]], [0.5, [90, 0, 0]]]},
          {"path": "Arm/Fist", "property": "position", "keys": [[0, [0, 0, 0]], [0.5, [0, 0, 1]]]},
          {"path": "Ghost", "keys": [[0, [0, 0, 0]]]}]}],
        "transitions": [{"from": "*", "to": "Punch", "conditions": [{"param": "Punch"}]},
                        {"from": "Punch", "to": "Idle", "exitTime": 1.0}]}]})");
    // Arm and Fist start away from zero on purpose. With a rest of all zeros, a track that
    // replaced the resting pose would look the same as one that adds to it.
    loadScene("s", R"({"entities": [{"name": "unit", "components": [{"type": "Animator", "fields": {"controller": "Swing"}}],
        "children": [{"name": "Arm", "rotation": [0, 0, 10], "children": [{"name": "Fist", "position": [0, -1, 0]}]}]}]})");
    Animator* animator = world().find("unit")->getComponent<Animator>();
    engine::Entity* arm = world().find("unit/Arm");
    engine::Entity* fist = world().find("unit/Arm/Fist");
    // Taken before anything poses the arm, as the reference for both the swing and the return.
    const engine::Quat rest = arm->transform().localRotation();
    step();
    animator->setTrigger(Name("Punch"));
    step(16);  // a quarter second into the punch, halfway along its keys
    // 0.25 s of the 0.5 s track gives half of 90, or 45 degrees. One frame is worth about 3
    // degrees, so the tolerance allows for a frame more or less.
    EXPECT_NEAR(engine::Quat::angle(rest, arm->transform().localRotation()), 45.0f, 4.0f);
    EXPECT_NEAR(fist->transform().localPosition().z, 0.5f, 0.06f);
    // The fist's track has y = 0 throughout, yet the resting -1 remains: position keys are offsets
    // from rest.
    EXPECT_NEAR(fist->transform().localPosition().y, -1.0f, 1e-5);
    EXPECT_TRUE(log_.contains("animation track 'Ghost' finds nothing under 'unit'"));
    step(30);
    EXPECT_TRUE(animator->isInState("Idle"));
    EXPECT_NEAR(engine::Quat::angle(rest, arm->transform().localRotation()), 0.0f, 1e-3) << "back at rest";
    EXPECT_NEAR(fist->transform().localPosition().z, 0.0f, 1e-6);
}

// States and layers name the same entities in different orders: each track poses the entity of its own
// path, and every entity posed once goes back to rest when nothing poses it.
TEST_F(AnimationTest, TracksSharingPathsAcrossStatesAndLayersPoseTheirOwnEntities) {
    // Arm comes first in one state and is absent from the other, and the scene lists the children
    // in yet another order. Matching tracks by index instead of path would move the wrong limb.
    // Tracks with a single key hold one value, which allows the exact comparisons below.
    resources().addController("Limbs", R"({"parameters": [{"name": "Kick", "type": "trigger"}],
      "layers": [{"default": "Punch", "states": [
        {"name": "Punch", "length": 1, "loop": true, "tracks": [
          {"path": "Arm", "property": "position", "keys": [[0, [1, 0, 0]]]},
          {"path": "Leg", "property": "position", "keys": [[0, [0, 2, 0]]]}]},
        {"name": "Kick", "length": 1, "loop": true, "tracks": [
          {"path": "Leg", "property": "position", "keys": [[0, [0, 0, 3]]]}]}],
        "transitions": [{"from": "Punch", "to": "Kick", "conditions": [{"param": "Kick"}]}]},
       {"name": "Upper", "default": "Nod", "states": [
        {"name": "Nod", "length": 1, "loop": true, "tracks": [
          {"path": "Head", "property": "position", "keys": [[0, [0, 0, 4]]]}]}]}]})");
    loadScene("s", R"({"entities": [{"name": "unit", "components": [{"type": "Animator", "fields": {"controller": "Limbs"}}],
        "children": [{"name": "Head", "position": [0, 9, 0]}, {"name": "Leg"}, {"name": "Arm"}]}]})");
    auto at = [&](const char* path) { return world().find(std::string("unit/") + path)->transform().localPosition(); };
    step(2);
    EXPECT_EQ(at("Arm"), (engine::Vec3{1, 0, 0}));
    EXPECT_EQ(at("Leg"), (engine::Vec3{0, 2, 0}));
    // The resting 9 in y and the track's 4 in z add up, and the layer named Upper applies
    // alongside the first.
    EXPECT_EQ(at("Head"), (engine::Vec3{0, 9, 4}));
    world().find("unit")->getComponent<Animator>()->setTrigger(Name("Kick"));
    step(2);
    EXPECT_EQ(at("Arm"), (engine::Vec3{0, 0, 0})) << "back at rest";
    EXPECT_EQ(at("Leg"), (engine::Vec3{0, 0, 3}));
    // The first layer's change of state leaves the second layer's pose alone.
    EXPECT_EQ(at("Head"), (engine::Vec3{0, 9, 4}));
}

// A scale track multiplies the entity's resting scale (an interface rectangle grows with it) and the
// entity rests again once no state scales it.
TEST_F(AnimationTest, ScaleTracksScaleFromRestAndLeaveItWhenTheStateEnds) {
    resources().addController("Glow", R"({"parameters": [{"name": "on", "type": "bool"}],
      "layers": [{"default": "Off", "states": [
        {"name": "Off", "length": 1, "loop": true},
        {"name": "On", "length": 1, "loop": true, "tracks": [
          {"path": "Ring", "property": "scale", "keys": [[0, [2, 2, 1]], [1, [4, 4, 1]]]}]}],
        "transitions": [{"from": "Off", "to": "On", "conditions": [{"param": "on", "mode": "if"}]},
                        {"from": "On", "to": "Off", "conditions": [{"param": "on", "mode": "ifNot"}]}]}]})");
    loadScene("s", R"({"entities": [{"name": "button", "components": [{"type": "Animator", "fields": {"controller": "Glow"}}],
        "children": [{"name": "Ring", "scale": [1, 0.5, 1]}]}]})");
    Animator& a = *world().find("button")->getComponent<Animator>();
    auto scale = [&] { return world().find("button/Ring")->transform().localScale(); };
    step(2);
    EXPECT_EQ(scale(), (engine::Vec3{1, 0.5f, 1}));
    a.setBool(Name("on"), true);
    step(31);  // the transition, then half a second into the clip
    // Halfway between the keys 2 and 4 the factor is 3. Over a rest of (1, 0.5) that gives 3 in x
    // and 1.5 in y.
    EXPECT_NEAR(scale().x, 3.0f, 0.1f);
    EXPECT_NEAR(scale().y, 1.5f, 0.05f) << "a factor of the resting scale";
    a.setBool(Name("on"), false);
    step(2);
    EXPECT_EQ(scale(), (engine::Vec3{1, 0.5f, 1})) << "back at rest";
}

TEST_F(AnimationTest, AnimatorWithABrokenControllerStaysIdle) {
    resources().addController("Broken", R"({"layers": []})");
    Animator& a = unit();
    a.controller.name = "Broken";
    // The name was set after the component had been added, so switching off and on gives the
    // animator a fresh enable with the name in place.
    a.setEnabled(false);
    a.setEnabled(true);
    step(3);
    EXPECT_FALSE(a.hasController());
    // Exactly one report: three frames with the broken controller do not repeat it.
    EXPECT_EQ(log_.count("a controller needs at least one layer"), 1u);
}

// Random damage to a valid controller must give errors, never crashes.
TEST_F(AnimationTest, MalformedControllersAreRejectedCleanly) {
    // The fixed seed makes the damage the same in every run, so a failure can be reproduced.
    engine::Pcg32 rng(777);
    const std::string base = controllerJson;
    int rejected = 0;
    for (int i = 0; i < 400; ++i) {
        std::string text = base;
        // The limit is drawn anew at each check. The first change always happens, a second needs a
        // draw of 1 or 2, and a third needs a 2, so a text gets one to three changes. Drawing once
        // before the loop would alter the whole sequence.
        for (int k = 0; k < 1 + static_cast<int>(rng.below(3)); ++k) {
            const char junk[] = "{}[]\":,0-.ea*";
            // The - 1 leaves out the literal's closing null character. A change overwrites one
            // character, so the length stays the same, and it may hit a space or put back what was
            // there.
            text[rng.below(static_cast<std::uint32_t>(text.size()))] = junk[rng.below(sizeof junk - 1)];
        }
        engine::Resources fresh;
        fresh.addController("Fuzz", text);
        std::string file;
        try {
            // Only ContentError counts as a rejection. Any other exception escapes the loop and
            // fails the test.
            engine::AnimatorController::read(fresh.controllerJson("Fuzz", file), file);
        } catch (const engine::ContentError&) {
            ++rejected;
        }
    }
    // Some damage leaves a valid controller, for instance inside a name nothing refers to, so the
    // test asks for more than half of the 400 and not for all.
    EXPECT_GT(rejected, 200);
}

}  // namespace
