/*
 * Keeps coroutines in a table of reusable slots and resumes each one when its wait is over. A
 * started sequence runs until an awaiter calls park, which files a waiter with the slot and its
 * generation; the two resume passes then go through those lists and either resume the sequence or
 * keep the waiter. Ending a sequence raises the slot's generation, so ids and waiters from its
 * earlier use no longer match. Stopping leaves the wait lists alone: stale waiters are dropped
 * when their list is next processed.
 */
#include "engine/sequence/Scheduler.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/time/Time.h"

namespace engine {

namespace {

std::string describe(const SequenceOwner* owner, Name name) {
    std::string s = "sequence";
    if (!name.empty()) s += " '" + name.str() + "'";
    if (owner) s += " of " + owner->describeOwner();
    return s;
}
}  // namespace

Scheduler::Scheduler(const Time& time) : time_(time) {}

Scheduler::~Scheduler() {
    // finish lowers the owner's count, so an owner with live sequences must outlive the scheduler.
    for (std::uint32_t i = 1; i < slots_.size(); ++i)
        if (slots_[i].inUse) finish(i);
}

// Takes the frame out of the Sequence, so from here on finish is what destroys it. An empty
// Sequence gives the default id, which running() rejects.
SequenceId Scheduler::start(SequenceOwner& owner, Name name, Sequence sequence) {
    Sequence::Handle root = sequence.release();
    if (!root) return {};
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& s = slots_[index];
    s.root = root;
    s.leaf = root;
    s.owner = &owner;
    s.name = name;
    s.inUse = true;
    s.running = s.stopRequested = false;
    root.promise().scheduler = this;
    root.promise().slot = index;
    ++live_;
    ++owner.sequenceCount_;
    // Built before the first run: a sequence that ends without waiting has its generation raised
    // by finish, so the returned id already counts as not running. The run may also grow slots_
    // and leave s dangling.
    const SequenceId id{index, s.generation};
    resume(index);
    return id;
}

bool Scheduler::running(SequenceId id) const {
    return id.slot != 0 && id.slot < slots_.size() && slots_[id.slot].inUse &&
           slots_[id.slot].generation == id.generation;
}

void Scheduler::stop(SequenceId id) {
    if (!running(id)) return;
    Slot& s = slots_[id.slot];
    if (s.running)
        s.stopRequested = true;  // it is on the stack: destroy it once it suspends
    else
        finish(id.slot);
}

void Scheduler::stopNamed(const SequenceOwner& owner, Name name) {
    if (owner.sequenceCount_ == 0) return;
    for (std::uint32_t i = 1; i < slots_.size(); ++i)
        if (slots_[i].inUse && slots_[i].owner == &owner && slots_[i].name == name) stop({i, slots_[i].generation});
}

void Scheduler::stopAll(const SequenceOwner& owner) {
    if (owner.sequenceCount_ == 0) return;
    for (std::uint32_t i = 1; i < slots_.size(); ++i)
        if (slots_[i].inUse && slots_[i].owner == &owner) stop({i, slots_[i].generation});
}

// Files the wait with the frame or step count at which it began. A scaled wait of 0.5 seconds
// asked at time 2.0 gets the deadline 2.5; the other two kinds go by the count alone.
void Scheduler::park(std::uint32_t slot, std::coroutine_handle<> leaf, WaitKind kind, double seconds) {
    Slot& s = slots_[slot];
    s.leaf = leaf;
    switch (kind) {
        case WaitKind::PhysicsStep:
            physicsWaits_.push_back({slot, s.generation, kind, 0, time_.physicsStepCount()});
            return;
        case WaitKind::ScaledTime:
            frameWaits_.push_back({slot, s.generation, kind, time_.timeAsDouble() + seconds, time_.frameCount()});
            return;
        case WaitKind::RealTime:
            frameWaits_.push_back({slot, s.generation, kind, time_.realtimeAsDouble() + seconds, time_.frameCount()});
            return;
        case WaitKind::NextFrame:
            frameWaits_.push_back({slot, s.generation, kind, 0, time_.frameCount()});
            return;
    }
}

void Scheduler::resume(std::uint32_t slot) {
    Slot& s = slots_[slot];
    s.running = true;
    s.leaf.resume();
    Slot& after = slots_[slot];  // the slot vector may have grown while the sequence ran
    after.running = false;
    // Only the root's end finishes the slot. A child that ends passes control to its parent within
    // the same resume call, and its exception is rethrown there.
    if (after.root.done()) {
        if (after.root.promise().error) {
            try {
                std::rethrow_exception(after.root.promise().error);
            } catch (const std::exception& e) {
                log::error(describe(after.owner, after.name) + " failed: " + e.what());
            } catch (...) {
                log::error(describe(after.owner, after.name) + " failed");
            }
        }
        finish(slot);
    } else if (after.stopRequested) {
        finish(slot);
    }
}

void Scheduler::finish(std::uint32_t slot) {
    Slot& s = slots_[slot];
    // Copied out because the slot is cleared and freed before the frame is destroyed, and may be
    // in use again by then.
    Sequence::Handle root = s.root;
    if (s.owner) --s.owner->sequenceCount_;
    s.root = {};
    s.leaf = {};
    s.owner = nullptr;
    s.name = {};
    s.inUse = false;
    ++s.generation;
    free_.push_back(slot);
    --live_;
    root.destroy();  // last: destructors of its locals may stop or start other sequences
}

void Scheduler::resumeDue(std::vector<Waiter>& waits, bool physics) {
    processing_.swap(waits);  // waits taken up while resuming land in the emptied list
    const std::uint64_t now = physics ? time_.physicsStepCount() : time_.frameCount();
    for (const Waiter& w : processing_) {
        const Slot& s = slots_[w.slot];
        if (!s.inUse || s.generation != w.generation) continue;
        // A wait asked in frame 10 is due in frame 11 at the earliest, even for zero seconds. The
        // tolerance below lets a clock that falls just short of the deadline through rounding
        // still count.
        bool due = w.askedAt < now;
        if (due && w.kind == WaitKind::ScaledTime) due = time_.timeAsDouble() + clockTolerance >= w.deadline;
        if (due && w.kind == WaitKind::RealTime) due = time_.realtimeAsDouble() + clockTolerance >= w.deadline;
        if (due)
            resume(w.slot);
        else
            waits.push_back(w);
    }
    processing_.clear();
}

void Scheduler::resumeFrameWaits() { resumeDue(frameWaits_, false); }

void Scheduler::resumePhysicsWaits() { resumeDue(physicsWaits_, true); }

}  // namespace engine
