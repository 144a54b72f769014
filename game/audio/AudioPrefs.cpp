#include "game/audio/AudioPrefs.h"

#include "engine/audio/AudioSystem.h"
#include "engine/prefs/PrefStore.h"
#include "game/meta/SavedKeys.h"

namespace game {

bool musicMuted(const engine::PrefStore& prefs) { return prefs.getString(keys::music, "no") == "yes"; }
bool soundMuted(const engine::PrefStore& prefs) { return prefs.getString(keys::sound, "no") == "yes"; }

void applyAudioSettings(const engine::PrefStore& prefs, engine::AudioSystem& audio) {
    audio.setGroup(musicGroup, {prefs.getFloat(keys::music_value), musicMuted(prefs)});
    audio.setGroup(sfxGroup, {prefs.getFloat(keys::sound_value), soundMuted(prefs)});
}

}  // namespace game
