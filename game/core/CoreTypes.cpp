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
    t.field("timeScale", &GameSettings::timeScale)
        .field("framerate", &GameSettings::framerate)
        .field("showFPSCounter", &GameSettings::showFPSCounter)
        .field("MusicVolume", &GameSettings::MusicVolume)
        .field("SFXVolume", &GameSettings::SFXVolume);
}

void StateMachineFunctions::reflect(engine::TypeBuilder<StateMachineFunctions>& t) {
    t.field("NotifyAnimatorOnFinish", &StateMachineFunctions::NotifyAnimatorOnFinish);
}

void StateMachineFunctions::onStateExit(engine::Animator& animator, int) {
    static const engine::Name ready("Ready");
    if (NotifyAnimatorOnFinish) animator.entity().sendMessage(ready);
}

}  // namespace game
