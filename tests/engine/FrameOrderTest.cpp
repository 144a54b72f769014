// The order in which the world calls component hooks, which game code relies on.
#include <string>
#include <vector>

#include "TestWorld.h"

namespace {

using engine::Component;
using engine::Entity;
using engine::Name;

// Each entry is a label, a dot and a short word for the hook. All recorders append here in call
// order, and one test's sequence does too, so a single comparison checks the order across
// components. Tests clear it after their set-up so that only the calls under test remain.
std::vector<std::string> trace;

// Each hook writes the label as it stands at the moment of the call, so a label changed later
// doesn't alter entries already made.
class Recorder : public Component {
public:
    std::string label = "r";
    void onCreate() override { trace.push_back(label + ".create"); }
    void onActivate() override { trace.push_back(label + ".activate"); }
    void onStart() override { trace.push_back(label + ".start"); }
    void onFrame() override { trace.push_back(label + ".frame"); }
    void onPhysicsStep() override { trace.push_back(label + ".physics"); }
    void onLateFrame() override { trace.push_back(label + ".late"); }
    void onDeactivate() override { trace.push_back(label + ".deactivate"); }
    void onDestroy() override { trace.push_back(label + ".destroy"); }
    void Ping() { trace.push_back(label + ".delayed"); }
    // The delayed-call test looks Ping up by this string, so the two must agree. Its trace entry
    // says "delayed", not "Ping".
    static void reflect(engine::TypeBuilder<Recorder>& t) { t.field("label", &Recorder::label).method("Ping", &Recorder::Ping); }
};

// Only the every-frame hook: it must never be called for physics steps or late frames.
class FrameOnly : public Component {
public:
    int frames = 0;
    void onFrame() override { ++frames; }
};

class FrameOrderTest : public testing_support::WorldTest {
protected:
    // GoogleTest builds a new fixture for each test, so this runs before each of them: the types
    // are registered before any addComponent, and entries left by an earlier test are gone.
    FrameOrderTest() {
        engine::registerComponent<Recorder>("Recorder");
        engine::registerComponent<FrameOnly>("FrameOnly");
        trace.clear();
    }
    // The label can be set only once addComponent has returned. On an active entity, create and
    // activate have run by then and are traced as "r.", while later hooks carry the given label.
    Recorder* make(const std::string& label, Entity* parent = nullptr) {
        Entity* e = world().createEntity(label, parent);
        auto* r = e->addComponent<Recorder>();
        r->label = label;
        return r;
    }
};

TEST_F(FrameOrderTest, AddingToAnActiveEntityCreatesAndActivatesAtOnceAndStartsInTheNextFrame) {
    make("a");
    EXPECT_EQ(trace, (std::vector<std::string>{"r.create", "r.activate"}));  // label is set after creation
    trace.clear();
    step(1, 0.02);  // exactly one physics step
    EXPECT_EQ(trace, (std::vector<std::string>{"a.start", "a.physics", "a.frame", "a.late"}));
}

TEST_F(FrameOrderTest, PhysicsStepsPerFrameFollowScaledTime) {
    make("a");
    // Uses up the start hook and exactly one physics step, so the rows below begin with no
    // leftover time.
    step(1, 0.02);
    // The rows share one world, so their order matters. With steps of 0.02 s: 0.05 runs 2 and
    // leaves 0.01; 0.01 more completes 1; the next 0.01 is too short; 0.06 makes 0.07, which runs
    // 3 and leaves 0.01; scale 0 adds nothing; 0.04 at half speed adds 0.02, which makes 0.03 and
    // runs 1.
    struct Case {
        double dt;
        float scale;
        int physicsSteps;
    };
    // Leftover scaled time carries over: 0.07 s runs 2 steps, 0.01 s more completes a third.
    for (const Case& c : {Case{0.05, 1.0f, 2}, Case{0.01, 1.0f, 1}, Case{0.01, 1.0f, 0}, Case{0.06, 1.0f, 3},
                          Case{0.06, 0.0f, 0}, Case{0.04, 0.5f, 1}}) {
        trace.clear();
        world().time().setTimeScale(c.scale);
        step(1, c.dt);
        // Physics entries come first, none of them when the count is 0. The frame and late hooks
        // follow once, however many steps ran.
        std::vector<std::string> expected(static_cast<std::size_t>(c.physicsSteps), "a.physics");
        expected.push_back("a.frame");
        expected.push_back("a.late");
        EXPECT_EQ(trace, expected) << "dt " << c.dt << " scale " << c.scale;
    }
}

TEST_F(FrameOrderTest, AtTimeScaleZeroFramesGoOnButTimeAndPhysicsStand) {
    make("a");
    world().time().setTimeScale(0);
    trace.clear();
    step(30);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "a.physics"), 0);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "a.frame"), 30);
    EXPECT_EQ(world().time().time(), 0.0f);
    // Thirty frames of step's default length make half a second, so that default is 1/60 s. Real
    // time is a rounded sum and needs a tolerance, while scaled time only ever added zero and is
    // compared exactly.
    EXPECT_NEAR(world().time().realtimeSinceStartup(), 0.5f, 1e-4);
    EXPECT_EQ(world().time().deltaTime(), 0.0f);
}

TEST_F(FrameOrderTest, StartRunsBeforeTheFirstPhysicsStepEvenWhenNoFrameHookRanYet) {
    make("a");
    trace.clear();
    step(1, 0.05);
    // Must stop the test here when entries are missing, because the next lines index the vector.
    ASSERT_GE(trace.size(), 2u);
    EXPECT_EQ(trace[0], "a.start");
    EXPECT_EQ(trace[1], "a.physics");
}

TEST_F(FrameOrderTest, SequencesAndDelayedCallsResumeAfterFrameHooksAndBeforeLateHooks) {
    Recorder* r = make("a");
    // A delay of zero still doesn't call Ping on the spot: its entry is expected only within the
    // next step. It is also asked for before the sequence starts, yet runs after it, so the order
    // of these two requests doesn't decide the result.
    r->invoke(Name("Ping"), 0.0f);
    // The lambda captures nothing. It is a temporary that dies at the end of this statement, while
    // the coroutine lives on into the next frame, so a capture would dangle there.
    r->startSequence([]() -> engine::Sequence {
        co_await engine::next_frame();
        trace.push_back("sequence");
    }());
    trace.clear();
    step(1, 0.02);
    EXPECT_EQ(trace, (std::vector<std::string>{"a.start", "a.physics", "a.frame", "sequence", "a.delayed", "a.late"}));
}

TEST_F(FrameOrderTest, ComponentCreatedDuringFrameHooksWaitsForTheNextFrame) {
    struct Spawner : Component {
        bool done = false;
        void onFrame() override {
            // Without this guard a second recorder would be made in the next frame and its create
            // and activate would show up in the second trace.
            if (done) return;
            done = true;
            auto* r = world().createEntity("late")->addComponent<Recorder>();
            r->label = "b";
        }
    };
    engine::registerComponent<Spawner>("FrameOrderSpawner");
    world().createEntity("s")->addComponent<Spawner>();
    trace.clear();
    step(1, 0.02);
    // The late hooks of this frame still lie ahead when the recorder is made, yet it gets none of
    // them: it joins only with its start.
    EXPECT_EQ(trace, (std::vector<std::string>{"r.create", "r.activate"}));
    trace.clear();
    step(1, 0.02);
    EXPECT_EQ(trace, (std::vector<std::string>{"b.start", "b.physics", "b.frame", "b.late"}));
}

TEST_F(FrameOrderTest, DeactivationPairsWithActivationAndStopsHooks) {
    Recorder* parent = make("p");
    make("c", &parent->entity());
    step(1, 0.02);
    trace.clear();
    parent->entity().setActive(false);
    // The parent goes before the child when switching off as well as on; the order isn't reversed.
    EXPECT_EQ(trace, (std::vector<std::string>{"p.deactivate", "c.deactivate"}));
    trace.clear();
    step(3, 0.02);
    EXPECT_TRUE(trace.empty());
    parent->entity().setActive(true);
    EXPECT_EQ(trace, (std::vector<std::string>{"p.activate", "c.activate"}));  // no second create or start
    trace.clear();
    step(1, 0.02);
    // Calls are grouped by hook, not by component: both physics hooks run before either frame
    // hook.
    EXPECT_EQ(trace, (std::vector<std::string>{"p.physics", "c.physics", "p.frame", "c.frame", "p.late", "c.late"}));
}

TEST_F(FrameOrderTest, ComponentsOnAnInactiveEntityAreCreatedWhenItFirstBecomesActive) {
    Entity* panel = world().createEntity("panel");
    // Has to come before addComponent, which would otherwise create and activate the recorder at
    // once under the label "r".
    panel->setActive(false);
    auto* r = panel->addComponent<Recorder>();
    EXPECT_TRUE(trace.empty());
    r->label = "x";
    step(2);
    EXPECT_TRUE(trace.empty());
    panel->setActive(true);
    EXPECT_EQ(trace, (std::vector<std::string>{"x.create", "x.activate"}));
}

TEST_F(FrameOrderTest, DisabledComponentIsCreatedButNotActivatedOrStarted) {
    Entity* e = world().createEntity("e");
    e->setActive(false);
    auto* r = e->addComponent<Recorder>();
    r->label = "d";
    // Disabled while the entity is still inactive, so that activating the entity meets a component
    // that is already off. Creation follows the entity alone; activation and start also need the
    // component enabled.
    r->setEnabled(false);
    e->setActive(true);
    step(2, 0.02);
    EXPECT_EQ(trace, (std::vector<std::string>{"d.create"}));
    trace.clear();
    r->setEnabled(true);
    step(1, 0.02);
    EXPECT_EQ(trace, (std::vector<std::string>{"d.activate", "d.start", "d.physics", "d.frame", "d.late"}));
}

TEST_F(FrameOrderTest, DestructionIsDeferredToTheEndOfTheFrame) {
    Recorder* r = make("a");
    step(1, 0.02);
    trace.clear();
    // Watches the entity without relying on the raw pointers, which must not be used once the next
    // step has destroyed it.
    const engine::Ref<Entity> ref(&r->entity());
    world().destroy(&r->entity());
    EXPECT_TRUE(ref);  // still there until the frame ends
    step(1, 0.02);
    EXPECT_EQ(trace, (std::vector<std::string>{"a.physics", "a.frame", "a.late", "a.deactivate", "a.destroy"}));
    EXPECT_FALSE(ref);
}

TEST_F(FrameOrderTest, HookListsCarryOnlyTypesThatOverrideTheHook) {
    auto* f = world().createEntity("f")->addComponent<FrameOnly>();
    step(5, 0.05);
    EXPECT_EQ(f->frames, 5);
    // Equality rather than a test of one bit, so any further hook in the mask fails too. At 0.05 s
    // a frame, physics steps fall due during the run as well.
    EXPECT_EQ(f->typeInfo().hooks, static_cast<unsigned>(engine::HookFrame));
}

TEST_F(FrameOrderTest, AnExceptionInAHookIsLoggedAndTheFrameGoesOn) {
    struct Throws : Component {
        void onFrame() override { throw std::runtime_error("boom"); }
    };
    engine::registerComponent<Throws>("FrameOrderThrows");
    // The log line is built from the hook, the registered type name (not the struct's), the
    // entity's name and the exception's text, so these strings must match the check below.
    world().createEntity("bad")->addComponent<Throws>();
    make("good");
    trace.clear();
    step(1, 0.02);
    EXPECT_TRUE(log_.contains("onFrame of FrameOrderThrows on 'bad' failed: boom"));
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "good.frame"), 1);
}

}  // namespace

namespace {

// A system that brings another into being the first time it runs, as a first sound brings in audio.
struct LateSystem : engine::WorldSystem {
    explicit LateSystem(engine::World&) {}
    int ends = 0;
    void endFrame(engine::World&) override { ++ends; }
};
struct EagerSystem : engine::WorldSystem {
    explicit EagerSystem(engine::World&) {}
    void afterInput(engine::World& world) override {
        for (int i = 0; i < 40; ++i) world.system<LateSystem>();  // the vector of systems grows meanwhile
    }
};

TEST_F(FrameOrderTest, ASystemMadeDuringAnotherSystemsTurnJoinsThatFrame) {
    world().system<EagerSystem>();
    step(2);
    // The count includes the frame in which the system was made, since afterInput comes before
    // endFrame. Had it joined one frame later, this would be 1.
    EXPECT_EQ(world().system<LateSystem>().ends, 2);
}

}  // namespace
