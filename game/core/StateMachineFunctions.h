#pragma once
// A behaviour on animation states that must report their end: leaving the state sends "Ready" to the
// entity carrying the state machine.
#include "engine/animation/StateBehaviour.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

struct StateMachineFunctions : engine::StateBehaviourOf<StateMachineFunctions> {
    bool NotifyAnimatorOnFinish = false;

    void onStateExit(engine::Animator& animator, int layer) override;
    static void reflect(engine::TypeBuilder<StateMachineFunctions>& t);
};

}  // namespace game
