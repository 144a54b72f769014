#pragma once
// Runs the world's timed sequences: starts them, parks them on their waits and resumes them in their
// frame phase. Waiting costs no allocation: the wait lists are vectors that keep their capacity.
#include <coroutine>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Name.h"
#include "engine/sequence/Sequence.h"

namespace engine {

class Time;

// What runs sequences: something that can say who it is when one of its sequences fails. The scheduler keeps
// a count of each owner's running sequences, so stopping those of an owner with none costs nothing.
class SequenceOwner {
public:
    virtual ~SequenceOwner() = default;
    virtual std::string describeOwner() const = 0;

private:
    friend class Scheduler;
    std::uint32_t sequenceCount_ = 0;
};

struct SequenceId {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
    bool operator==(const SequenceId&) const = default;
};

class Scheduler {
public:
    explicit Scheduler(const Time& time);
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Runs the sequence at once up to its first wait.
    SequenceId start(SequenceOwner& owner, Name name, Sequence sequence);
    void stop(SequenceId id);
    void stopNamed(const SequenceOwner& owner, Name name);
    void stopAll(const SequenceOwner& owner);
    bool running(SequenceId id) const;
    std::size_t runningCount() const { return live_; }

    // Frame phase: sequences waiting for a frame or a time that has come.
    void resumeFrameWaits();
    // After each physics step.
    void resumePhysicsWaits();

    // Called by the awaiters.
    void park(std::uint32_t slot, std::coroutine_handle<> leaf, WaitKind kind, double seconds);

private:
    struct Slot {
        Sequence::Handle root;
        std::coroutine_handle<> leaf;  // the innermost sequence, which is the one to resume
        SequenceOwner* owner = nullptr;
        Name name;
        std::uint32_t generation = 1;
        bool inUse = false, running = false, stopRequested = false;
    };
    struct Waiter {
        std::uint32_t slot, generation;
        WaitKind kind;
        double deadline;
        std::uint64_t askedAt;  // frame or physics step in which the wait began
    };

    void resume(std::uint32_t slot);
    void finish(std::uint32_t slot);
    void resumeDue(std::vector<Waiter>& waits, bool physics);

    const Time& time_;
    std::vector<Slot> slots_{1};  // slot 0 stays unused so a default SequenceId is empty
    std::vector<std::uint32_t> free_;
    std::vector<Waiter> frameWaits_, physicsWaits_, processing_;
    std::size_t live_ = 0;
};

}  // namespace engine
