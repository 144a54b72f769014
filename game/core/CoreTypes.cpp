// Reflection of the small shared types.
#include "engine/animation/Animator.h"
#include "engine/data/Reflect.h"
#include "engine/object/Entity.h"
#include "game/core/GameSettings.h"
#include "game/core/StateMachineFunctions.h"
#include "game/core/UnitState.h"

namespace game {

void UnitState::reflect(engine::TypeBuilder<UnitState>& t) {
    t.field("currentState", &UnitState::currentState).method("SetState", &UnitState::SetState);
}

void GameSettings::reflect(engine::TypeBuilder<GameSettings>& t) {
    // timeScale may go down to 0, a full stop; framerate takes 1 to 1000 or exactly -1, so 0 and
    // -2 both fall outside.
    t.field("timeScale", &GameSettings::timeScale, engine::within(0.0, 100.0))
        .field("framerate", &GameSettings::framerate, engine::within(1, 1000).orExactly(-1))
        .field("showFPSCounter", &GameSettings::showFPSCounter)
        .field("MusicVolume", &GameSettings::MusicVolume, engine::within(0.0, 1.0))
        .field("SFXVolume", &GameSettings::SFXVolume, engine::within(0.0, 1.0));
}

void StateMachineFunctions::reflect(engine::TypeBuilder<StateMachineFunctions>& t) {
    t.field("NotifyAnimatorOnFinish", &StateMachineFunctions::NotifyAnimatorOnFinish);
}

// The state index is left unnamed and unused, so the receiver is not told which state ended.
void StateMachineFunctions::onStateExit(engine::Animator& animator, int) {
    // Built on the first exit and reused, so later exits do not make the name from a string again.
    static const engine::Name ready("Ready");
    // The message goes to the entity that owns the animator, not to this behaviour.
    if (NotifyAnimatorOnFinish) animator.entity().sendMessage(ready);
}

}  // namespace game
