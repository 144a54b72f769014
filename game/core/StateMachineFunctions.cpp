/*
 * Leaving a state sends messages::Ready to the animator's entity only when NotifyAnimatorOnFinish
 * is set; it starts false, so a state stays silent until it is switched on.
 */
#include "game/core/StateMachineFunctions.h"

#include "engine/animation/Animator.h"
#include "engine/data/Reflect.h"
#include "engine/object/Entity.h"
#include "game/core/Names.h"

namespace game {

void StateMachineFunctions::reflect(engine::TypeBuilder<StateMachineFunctions>& t) {
    t.field("NotifyAnimatorOnFinish", &StateMachineFunctions::NotifyAnimatorOnFinish);
}

void StateMachineFunctions::onStateExit(engine::Animator& animator, int) {
    if (NotifyAnimatorOnFinish) animator.entity().sendMessage(messages::Ready);
}

}  // namespace game
