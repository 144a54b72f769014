/*
 * Holds the process-wide mute flags and volumes, loading the flags from the preference store when
 * the component is created.
 */
#include "game/audio/GameManager1.h"

#include "engine/core/Resets.h"
#include "engine/world/World.h"
#include "game/audio/AudioPrefs.h"

namespace game {

bool GameManager1::isMusicMute = false;
bool GameManager1::isSoundMute = false;
float GameManager1::sound_volume = 0;
float GameManager1::music_volume = 0;

namespace {
// Returns the statics to their initial values on a reset, so one session's settings do not show in
// the next.
[[maybe_unused]] const bool registered = engine::resets::add("GameManager1", [] {
    GameManager1::isMusicMute = GameManager1::isSoundMute = false;
    GameManager1::sound_volume = GameManager1::music_volume = 0;
});
}  // namespace

void GameManager1::onCreate() {
    isMusicMute = musicMuted(world().prefs());
    isSoundMute = soundMuted(world().prefs());
}

}  // namespace game
