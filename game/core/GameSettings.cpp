/*
 * Registers the settings by name together with the ranges of the numeric ones: both volumes run
 * from 0 to 1, and framerate admits -1 besides 1 to 1000.
 */
#include "game/core/GameSettings.h"

#include "engine/data/Reflect.h"

namespace game {

void GameSettings::reflect(engine::TypeBuilder<GameSettings>& t) {
    t.field("timeScale", &GameSettings::timeScale, engine::within(0.0, 100.0))
        .field("framerate", &GameSettings::framerate, engine::within(1, 1000).orExactly(-1))
        .field("showFPSCounter", &GameSettings::showFPSCounter)
        .field("MusicVolume", &GameSettings::MusicVolume, engine::within(0.0, 1.0))
        .field("SFXVolume", &GameSettings::SFXVolume, engine::within(0.0, 1.0));
}

}  // namespace game
