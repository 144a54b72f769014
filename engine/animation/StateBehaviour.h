#pragma once
// Behaviour attached to states of an animation controller: told when its state is entered, updated and
// left. Each animator gets its own copies, made from the controller's by clone():
//     struct StateMachineFunctions : engine::StateBehaviourOf<StateMachineFunctions> { ... };
// Register the type (BehaviourRegistry.h) so controllers can name it.
#include <memory>

namespace engine {

class Animator;

class StateBehaviour {
public:
    virtual ~StateBehaviour() = default;
    virtual void onStateEnter(Animator& /*animator*/, int /*layer*/) {}
    virtual void onStateUpdate(Animator& /*animator*/, int /*layer*/) {}
    virtual void onStateExit(Animator& /*animator*/, int /*layer*/) {}
    virtual std::unique_ptr<StateBehaviour> clone() const = 0;
};

template <class T>
class StateBehaviourOf : public StateBehaviour {
public:
    std::unique_ptr<StateBehaviour> clone() const override {
        return std::make_unique<T>(static_cast<const T&>(*this));
    }
};

}  // namespace engine
