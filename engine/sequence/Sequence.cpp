/*
 * Passes control between nested sequences and the scheduler: awaiting a child runs it in place of
 * its parent, its end switches back to the parent, and a timed wait parks the awaiting coroutine.
 */
#include "engine/sequence/Sequence.h"

#include "engine/sequence/Scheduler.h"

namespace engine {

std::coroutine_handle<> Sequence::FinalAwaiter::await_suspend(Handle h) const noexcept {
    if (auto parent = h.promise().continuation) return parent;
    // A root has no parent, so control returns to whoever resumed it.
    return std::noop_coroutine();
}

Sequence::Handle Sequence::await_suspend(Handle parent) noexcept {
    promise_type& child = h_.promise();
    child.scheduler = parent.promise().scheduler;
    child.slot = parent.promise().slot;
    child.continuation = parent;
    return h_;
}

void Sequence::await_resume() const {
    if (h_ && h_.promise().error) std::rethrow_exception(h_.promise().error);
}

void SequenceWait::await_suspend(Sequence::Handle h) const {
    h.promise().scheduler->park(h.promise().slot, h, kind, seconds);
}

}  // namespace engine
