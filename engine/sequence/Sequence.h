#pragma once
// Timed sequences: C++20 coroutines owned by a component and resumed by the world's scheduler.
//
//     engine::Sequence Door::Open() {
//         co_await engine::wait_seconds(0.5f);   // scaled game time
//         ...
//     }
//     startSequence(Name("Open"), Open());
//
// A sequence may co_await another Sequence, which runs to its end first. Stopping a sequence destroys
// its frame, so locals' destructors (scope guards) run even when it never reaches its end. Never
// capture references to temporaries in a sequence: it outlives the call that started it.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

#include "engine/core/BlockPool.h"

namespace engine {

class Scheduler;

class Sequence {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) const noexcept;
        void await_resume() const noexcept {}
    };

    // Frames come from the pool: a sequence started in a steady frame costs no heap request.
    struct promise_type : block_pool::Pooled {
        Scheduler* scheduler = nullptr;
        std::uint32_t slot = 0;
        std::coroutine_handle<> continuation;  // the sequence awaiting this one
        std::exception_ptr error;

        Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() { error = std::current_exception(); }
    };

    Sequence(Sequence&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() {
        if (h_) h_.destroy();
    }

    // Awaiting a sequence runs it as a child of the awaiting one.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    Handle await_suspend(Handle parent) noexcept;
    void await_resume() const;

    // Hands the coroutine frame to a new owner (the scheduler).
    Handle release() { return std::exchange(h_, {}); }

private:
    explicit Sequence(Handle h) : h_(h) {}
    Handle h_;
};

enum class WaitKind { NextFrame, ScaledTime, RealTime, PhysicsStep };

struct SequenceWait {
    WaitKind kind;
    double seconds = 0;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

// Resumes once `seconds` of scaled game time have passed (never in the frame it was asked).
inline SequenceWait wait_seconds(float seconds) { return {WaitKind::ScaledTime, seconds}; }
// Resumes once `seconds` of real time have passed, whatever the time scale.
inline SequenceWait wait_seconds_real(float seconds) { return {WaitKind::RealTime, seconds}; }
// Resumes in the next frame, after the every-frame hooks.
inline SequenceWait next_frame() { return {WaitKind::NextFrame, 0}; }
// Resumes after the next physics step (none run while the time scale is 0).
inline SequenceWait next_physics_step() { return {WaitKind::PhysicsStep, 0}; }

}  // namespace engine
