/*
 * Keeps a list of delayed method calls and runs those whose time has come. schedule adds to
 * calls_; runDue moves the due ones into due_, sorts them and calls them one by one. A called
 * method may schedule or cancel during the run: new calls go to calls_ alone, while cancelling
 * looks in both lists.
 */
#include "engine/world/DelayedCalls.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/object/TypeInfo.h"
#include "engine/object/Component.h"
#include "engine/object/Entity.h"
#include "engine/time/Time.h"

namespace engine {

void DelayedCalls::schedule(Component& target, Name method, float delaySeconds) {
    if (!target.typeInfo().findMethod(method)) {
        log::error("cannot schedule '" + method.str() + "': " + target.typeInfo().name + " on '" +
                   target.entity().name() + "' has no such method");
        return;
    }
    // The due time is absolute: a delay of 0.5 s asked for at 2.0 is due at 2.5.
    calls_.push_back({Ref<Component>(&target), method, time_.timeAsDouble() + delaySeconds, time_.frameCount(),
                      nextOrder_++});
}

template <class Match>
void DelayedCalls::drop(Match match) {
    std::erase_if(calls_, match);
    // Calls already taken out to run in this frame are cancelled too.
    for (Call& c : due_)
        if (match(c)) c.target.reset();
}

void DelayedCalls::cancel(const Component& target, Name method) {
    drop([&](const Call& c) { return c.target.get() == &target && c.method == method; });
}

void DelayedCalls::cancelAll(const Component& target) {
    drop([&](const Call& c) { return c.target.get() == &target; });
}

// Looks at calls_ alone, so a call that runDue has taken out no longer counts as pending.
bool DelayedCalls::pending(const Component& target, Name method) const {
    return std::any_of(calls_.begin(), calls_.end(),
                       [&](const Call& c) { return c.target.get() == &target && c.method == method; });
}

bool DelayedCalls::pending(const Component& target) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) { return c.target.get() == &target; });
}

void DelayedCalls::runDue() {
    const double now = time_.timeAsDouble() + clockTolerance;
    const std::uint64_t frame = time_.frameCount();
    // A call scheduled in frame 7 with no delay is first due in frame 8. Both limits stay fixed,
    // so the copy and the erase below pick the same calls.
    auto isDue = [&](const Call& c) { return c.frame < frame && c.due <= now; };
    std::erase_if(calls_, [](const Call& c) { return !c.target; });  // targets destroyed meanwhile
    for (const Call& c : calls_)
        if (isDue(c)) due_.push_back(c);
    if (due_.empty()) return;
    std::erase_if(calls_, isDue);
    // Calls due at the same time run in the order they were scheduled.
    std::sort(due_.begin(), due_.end(),
              [](const Call& a, const Call& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
    for (std::size_t i = 0; i < due_.size(); ++i) {
        Component* target = due_[i].target.get();
        // An earlier call in this run may have cancelled this one or destroyed its target.
        if (!target) continue;
        // schedule has already found this method on the target's type, so m is not null.
        const MethodInfo* m = target->typeInfo().findMethod(due_[i].method);
        try {
            m->call(*target, MessageArg{});
        } catch (const std::exception& e) {
            log::error("delayed call '" + due_[i].method.str() + "' on '" + target->entity().name() +
                       "' failed: " + e.what());
        }
    }
    due_.clear();
}

}  // namespace engine
