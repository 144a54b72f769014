/*
 * Applies the saved audio settings to the source on its own entity. Mute and volume are set on
 * creation and on start; after that the volume is followed every frame, while mute changes only
 * through change_in_audio_settings. The mute flags and volumes in GameManager1 are shared, and
 * apply refreshes some of them as it goes.
 */
#include "game/audio/AudioPause.h"

#include "engine/data/Reflect.h"
#include "engine/world/World.h"
#include "engine/prefs/PrefStore.h"
#include "game/audio/AudioPrefs.h"
#include "game/audio/GameManager1.h"
#include "game/meta/SavedKeys.h"

namespace game {

void AudioPause::reflect(engine::TypeBuilder<AudioPause>& t) {
    t.field("isMusic", &AudioPause::isMusic).method("change_in_audio_settings", &AudioPause::change_in_audio_settings);
}

void AudioPause::apply() {
    engine::PrefStore& prefs = world().prefs();
    // Refreshed before the source check, so the shared flag is brought up to date even by an
    // entity without a source.
    GameManager1::isSoundMute = soundMuted(prefs);
    if (!audio) return;
    if (!isMusic) {
        audio->mute = GameManager1::isSoundMute;
        GameManager1::sound_volume = keys::readFloat(prefs, keys::sound_value);
    } else {
        audio->mute = GameManager1::isMusicMute;
        GameManager1::music_volume = keys::readFloat(prefs, keys::music_value);
    }
    followVolume();
}

// At a setting of 0.5, a source on its own group would otherwise play at 0.25.
void AudioPause::followVolume() {
    // A source on the group of its kind hears the setting through the group: applying it here too
    // would square it.
    if (audio && audio->outputGroup != (isMusic ? musicGroup : sfxGroup))
        audio->volume = keys::readFloat(world().prefs(), isMusic ? keys::music_value : keys::sound_value);
}

void AudioPause::onCreate() {
    // The source must be found first, since apply stops early without one.
    audio = getComponent<engine::AudioSource>();
    apply();
}

void AudioPause::onStart() { apply(); }

void AudioPause::onFrame() { followVolume(); }

void AudioPause::change_in_audio_settings() {
    if (!audio) return;
    const bool mute = isMusic ? GameManager1::isMusicMute : GameManager1::isSoundMute;
    if (audio->mute != mute) audio->mute = mute;
}

}  // namespace game
