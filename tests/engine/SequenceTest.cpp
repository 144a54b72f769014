// Timed sequences and delayed calls.
#include <algorithm>
#include <array>
#include <numeric>
#include <string>
#include <vector>

#include "TestWorld.h"

namespace {

using engine::Component;
using engine::Name;
using engine::Sequence;

// A component that runs timed sequences and delayed calls and writes down what happened, so the
// tests can compare order and timing in one go. Sequences are coroutines: startSequence runs one
// up to its first wait, and later steps of the world resume it when that wait is over. Delayed
// calls go through invoke, which finds the method by its reflected name. Most labels end in the
// frame number, so "real@2" means the wait ended in frame 2.
class Owner : public Component {
public:
    std::vector<std::string> events;
    int pings = 0;
    void Ping() { events.push_back("ping@" + std::to_string(world().time().frameCount())); }
    void Pong() { events.push_back("pong@" + std::to_string(world().time().frameCount())); }
    // invoke can reach only methods that are listed here by name; any other name is refused when
    // it is scheduled.
    static void reflect(engine::TypeBuilder<Owner>& t) { t.method("Ping", &Owner::Ping).method("Pong", &Owner::Pong); }

    // Two frame sizes: the pool keeps blocks by size, and no running sequence may share one.
    Sequence holdSmall(int value) {
        const int kept = value;
        co_await engine::next_frame();
        held.push_back(kept);
    }
    Sequence holdLarge(int value) {
        // The 100 ints make this coroutine's frame much larger than that of holdSmall, so the two
        // need blocks of different sizes.
        std::array<int, 100> kept{};
        kept.fill(value);
        co_await engine::next_frame();
        // Every element is read again after the wait, and the average gives the value back: 100
        // times 10, divided by 100, is 10.
        held.push_back(std::accumulate(kept.begin(), kept.end(), 0) / static_cast<int>(kept.size()));
    }
    std::vector<int> held;

    // Both parameters are taken by value, so they are copied into the coroutine's frame and
    // outlive the temporaries of the call.
    Sequence waitThen(engine::SequenceWait wait, std::string label) {
        co_await wait;
        events.push_back(label + "@" + std::to_string(world().time().frameCount()));
    }
};

// Marks its flag when destroyed, so a test can see a stopped sequence's locals unwound.
struct Guard {
    // Not owned. The bool must outlive the sequence whose frame holds the guard, since the
    // destructor writes to it.
    bool* flag;
    ~Guard() { *flag = true; }
};

class SequenceTest : public testing_support::WorldTest {
protected:
    SequenceTest() { engine::registerComponent<Owner>("SequenceOwner"); }
    Owner& owner() {
        // Made on first use, so tests that build their own entities do not get an extra one.
        if (!owner_) owner_ = world().createEntity("owner")->addComponent<Owner>();
        return *owner_;
    }
    Owner* owner_ = nullptr;
};

TEST_F(SequenceTest, EachWaitResumesAtItsMoment) {
    // Frames of 0.1 s at time scale 0.5: 0.05 s of game time and 0.1 s of real time per frame.
    world().time().setTimeScale(0.5f);
    Owner& o = owner();
    o.startSequence(o.waitThen(engine::next_frame(), "frame"));
    o.startSequence(o.waitThen(engine::wait_seconds(0.2f), "scaled"));
    o.startSequence(o.waitThen(engine::wait_seconds_real(0.2f), "real"));
    // Started fourth but expected first: within a frame, physics waits resume before the frame and
    // time waits.
    o.startSequence(o.waitThen(engine::next_physics_step(), "physics"));
    // A wait of zero seconds still gives up the current frame and resumes in the next one.
    o.startSequence(o.waitThen(engine::wait_seconds(0.0f), "zero"));
    step(5, 0.1);
    // The physics step (0.02 s of game time) first falls in frame 1; real time 0.2 s is reached in frame 2,
    // game time 0.2 s in frame 4; nothing resumes in the frame its wait began.
    EXPECT_EQ(o.events, (std::vector<std::string>{"physics@1", "frame@1", "zero@1", "real@2", "scaled@4"}));
}

TEST_F(SequenceTest, SequencesStartedWhereStoppedOnesWereKeepTheirOwnLocals) {
    Owner& o = owner();
    std::vector<engine::SequenceId> ids;
    for (int i = 1; i <= 3; ++i) {
        // The ids alternate small and large: indices 0, 2 and 4 hold 1, 2 and 3, and indices 1, 3
        // and 5 hold 10, 20 and 30.
        ids.push_back(o.startSequence(o.holdSmall(i)));
        ids.push_back(o.startSequence(o.holdLarge(10 * i)));
    }
    o.stopSequence(ids[0]);  // small 1
    o.stopSequence(ids[3]);  // large 20
    // These take the frames the stopped ones gave back, while the others still wait in theirs.
    o.startSequence(o.holdSmall(4));
    o.startSequence(o.holdLarge(40));
    // Only one large sequence was stopped but two are started, so at least one of them needs a
    // block that was not just given back.
    o.startSequence(o.holdLarge(50));
    step(1);
    // The order of resuming is not the point here, only that each survivor kept its value and that
    // 1 and 20 are gone.
    std::sort(o.held.begin(), o.held.end());
    EXPECT_EQ(o.held, (std::vector<int>{2, 3, 4, 10, 30, 40, 50}));
}

TEST_F(SequenceTest, AtTimeScaleZeroScaledWaitsAndPhysicsWaitsHoldButRealTimeGoesOn) {
    world().time().setTimeScale(0);
    Owner& o = owner();
    o.startSequence(o.waitThen(engine::wait_seconds(0.1f), "scaled"));
    o.startSequence(o.waitThen(engine::next_physics_step(), "physics"));
    o.startSequence(o.waitThen(engine::wait_seconds_real(0.1f), "real"));
    // Real time reaches 0.1 s after 6 frames of 1/60 s; the remaining steps show that the other
    // two waits stay put.
    step(12);
    EXPECT_EQ(o.events, (std::vector<std::string>{"real@6"}));
    world().time().setTimeScale(1);
    // The scaled wait still needs its full 0.1 s, about 6 frames, since no game time passed
    // before. The seventh leaves room for rounding.
    step(7);
    EXPECT_EQ(o.events.size(), 3u);
}

TEST_F(SequenceTest, ASequenceRunsAtOnceUpToItsFirstWaitAndCanAwaitAnother) {
    Owner& o = owner();
    // Coroutine lambdas take what they use as parameters: the frame copies those, never the captures.
    auto inner = [](Owner* self) -> Sequence {
        self->events.push_back("inner start");
        co_await engine::next_frame();
        self->events.push_back("inner end");
    };
    auto outer = [](Owner* self, auto innerSequence) -> Sequence {
        self->events.push_back("outer start");
        // Awaiting a sequence runs it at once up to its own first wait, and the outer one goes on
        // in the same step in which the inner one ends.
        co_await innerSequence(self);
        self->events.push_back("outer end");
    };
    o.startSequence(outer(&o, inner));
    EXPECT_EQ(o.events, (std::vector<std::string>{"outer start", "inner start"}));
    step();
    EXPECT_EQ(o.events, (std::vector<std::string>{"outer start", "inner start", "inner end", "outer end"}));
    EXPECT_EQ(world().sequences().runningCount(), 0u);
}

TEST_F(SequenceTest, StopByNameStopsOnlyThatNameAndUnwindsLocals) {
    Owner& o = owner();
    bool unwound = false;
    auto forever = [](Owner* self, std::string label, bool* flag) -> Sequence {
        Guard g{flag};
        // The loop has no exit, so the guard can fire only when the sequence is stopped from
        // outside.
        for (;;) {
            co_await engine::next_frame();
            self->events.push_back(label);
        }
    };
    o.startSequence(Name("A"), forever(&o, "a", &unwound));
    bool unwoundB = false;
    o.startSequence(Name("B"), forever(&o, "b", &unwoundB));
    step();
    o.stopSequence(Name("A"));
    // Checked before any step: stopping a waiting sequence destroys its locals within the call.
    EXPECT_TRUE(unwound);
    step(2);
    EXPECT_EQ(o.events, (std::vector<std::string>{"a", "b", "b", "b"}));
    // B still holds a pointer to a local of this test, so it has to end before the test body
    // returns.
    o.stopAllSequences();
    EXPECT_EQ(world().sequences().runningCount(), 0u);
}

TEST_F(SequenceTest, DeactivatingOrDestroyingTheEntityStopsItsSequences) {
    for (bool destroy : {false, true}) {
        Owner* o = world().createEntity("o")->addComponent<Owner>();
        bool unwound = false;
        o->startSequence([](Owner* self, bool* flag) -> Sequence {
            Guard g{flag};
            // Far longer than the frames stepped below, so only being stopped can unwind the
            // guard.
            co_await engine::wait_seconds(10);
            self->events.push_back("never");
        }(o, &unwound));
        if (destroy)
            world().destroy(&o->entity());
        else
            o->entity().setActive(false);
        step();
        EXPECT_TRUE(unwound) << (destroy ? "destroy" : "deactivate");
        EXPECT_EQ(world().sequences().runningCount(), 0u);
        // After destroy the component may no longer exist, so the pointer is used again only in
        // the other case.
        if (!destroy) {
            o->entity().setActive(true);  // reactivation does not bring it back
            step(2);
            EXPECT_TRUE(o->events.empty());
        }
    }
}

TEST_F(SequenceTest, DisablingTheComponentLeavesItsSequencesRunning) {
    Owner& o = owner();
    o.startSequence(o.waitThen(engine::next_frame(), "frame"));
    // Disabling differs from deactivating the entity, which would have stopped the sequence.
    o.setEnabled(false);
    step();
    EXPECT_EQ(o.events, (std::vector<std::string>{"frame@1"}));
}

TEST_F(SequenceTest, ASequenceMayStopItselfAndItsOwnEntity) {
    Owner& o = owner();
    o.startSequence(Name("Self"), [](Owner* self) -> Sequence {
        co_await engine::next_frame();
        self->stopSequence(Name("Self"));
        self->events.push_back("after stop");  // runs on to its next wait, then is gone
        co_await engine::next_frame();
        self->events.push_back("never");
    }(&o));
    // Started second, so it resumes after the first one has written its line and only then
    // deactivates the entity they share.
    o.startSequence([](Owner* self) -> Sequence {
        co_await engine::next_frame();
        self->entity().setActive(false);
        co_await engine::next_frame();
        self->events.push_back("never either");
    }(&o));
    step(3);
    EXPECT_EQ(o.events, (std::vector<std::string>{"after stop"}));
    EXPECT_EQ(world().sequences().runningCount(), 0u);
}

TEST_F(SequenceTest, StartingOnAnInactiveEntityIsRefused) {
    Owner& o = owner();
    o.entity().setActive(false);
    const auto id = o.startSequence(o.waitThen(engine::next_frame(), "x"));
    // A refused start still returns an id, which simply does not count as running.
    EXPECT_FALSE(world().sequences().running(id));
    EXPECT_TRUE(log_.contains("cannot start a sequence on the inactive entity 'owner'"));
}

TEST_F(SequenceTest, AnExceptionEndsTheSequenceWithALogLine) {
    Owner& o = owner();
    o.startSequence(Name("Bad"), []() -> Sequence {
        co_await engine::next_frame();
        // Thrown after the wait, so it surfaces inside step(), where it must be caught and logged
        // and not reach the caller.
        throw std::runtime_error("exploded");
    }());
    step();
    EXPECT_TRUE(log_.contains("sequence 'Bad' of SequenceOwner on 'owner' failed: exploded"));
    EXPECT_EQ(world().sequences().runningCount(), 0u);
}

TEST_F(SequenceTest, DelayedCallsRunWhenDueEarliestFirstAndNeverInTheSameFrame) {
    Owner& o = owner();
    o.invoke(Name("Pong"), 0.05f);
    o.invoke(Name("Ping"), 0.0f);
    o.invoke(Name("Ping"), 0.05f);
    EXPECT_TRUE(o.isInvoking(Name("Pong")));
    // Frames of 0.02 s bring the clock to 0.02, 0.04 and 0.06, so a delay of 0.05 is first met in
    // frame 3.
    step(4, 0.02);
    // Due at 0 (frame 1) and at 0.05 s, reached in frame 3; equal times keep their order.
    EXPECT_EQ(o.events, (std::vector<std::string>{"ping@1", "pong@3", "ping@3"}));
    EXPECT_FALSE(o.isInvoking());
}

TEST_F(SequenceTest, CancellingDelayedCalls) {
    Owner& o = owner();
    o.invoke(Name("Ping"), 0.1f);
    o.invoke(Name("Pong"), 0.1f);
    o.cancelInvoke(Name("Ping"));
    step(10);
    EXPECT_EQ(o.events, (std::vector<std::string>{"pong@6"}));  // 6 frames of 1/60 s make 0.1 s
    o.invoke(Name("Ping"), 0.1f);
    o.invoke(Name("Pong"), 0.1f);
    o.cancelInvokes();
    step(10);
    // The one event left is the pong from the first half; neither of the newly scheduled calls
    // ran.
    EXPECT_EQ(o.events.size(), 1u);
}

TEST_F(SequenceTest, ADelayedCallThatCancelsTheRestOfItsFrameStopsThem) {
    struct Canceller : Component {
        int runs = 0;
        void First() {
            ++runs;
            // Second is already due in this frame, so the runner must notice the cancellation
            // between two calls and not work from a fixed list.
            cancelInvokes();
        }
        void Second() { ++runs; }
        static void reflect(engine::TypeBuilder<Canceller>& t) {
            t.method("First", &Canceller::First).method("Second", &Canceller::Second);
        }
    };
    engine::registerComponent<Canceller>("SequenceCanceller");
    auto* c = world().createEntity("c")->addComponent<Canceller>();
    // One frame of 1/60 s passes both delays of 0.01 s at once, and First goes first because it
    // was scheduled first.
    c->invoke(Name("First"), 0.01f);
    c->invoke(Name("Second"), 0.01f);
    // The second step would catch a call that was merely put off to the next frame.
    step(2);
    EXPECT_EQ(c->runs, 1);
}

TEST_F(SequenceTest, DelayedCallsOfUnknownMethodsOrDestroyedTargetsNeverRun) {
    Owner& o = owner();
    // The method is looked up when the call is scheduled, so the message is there without any
    // step.
    o.invoke(Name("Missing"), 0.1f);
    EXPECT_TRUE(log_.contains("cannot schedule 'Missing': SequenceOwner on 'owner' has no such method"));
    Owner* doomed = world().createEntity("doomed")->addComponent<Owner>();
    doomed->invoke(Name("Ping"), 0.1f);
    world().destroy(&doomed->entity());
    step(10);
    // Zero covers both cases: the unknown method was never queued, and the call on the destroyed
    // target was dropped.
    EXPECT_EQ(world().delayedCalls().size(), 0u);
}

}  // namespace
