#pragma once
// Methods called by name after a delay of scaled time ("call Ready in 0.4 s"), and cancelled by
// name or all at once. A call never runs in the frame it was scheduled.
#include <cstdint>
#include <vector>

#include "engine/core/Name.h"
#include "engine/core/Handle.h"

namespace engine {

class Component;
class Time;

class DelayedCalls {
public:
    explicit DelayedCalls(const Time& time) : time_(time) {}

    // Logs an error and schedules nothing when the component's type has no method of that name.
    void schedule(Component& target, Name method, float delaySeconds);
    void cancel(const Component& target, Name method);
    void cancelAll(const Component& target);
    bool pending(const Component& target, Name method) const;
    bool pending(const Component& target) const;
    std::size_t size() const { return calls_.size(); }

    // Frame phase: runs the calls that are due, earliest first.
    void runDue();

private:
    struct Call {
        Ref<Component> target;
        Name method;
        double due;
        std::uint64_t frame;
        std::uint64_t order;
    };
    template <class Match>
    void drop(Match match);

    const Time& time_;
    std::vector<Call> calls_, due_;
    std::uint64_t nextOrder_ = 0;
};

}  // namespace engine
