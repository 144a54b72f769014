/*
 * Turns the stored mute switches and volumes into the state of the two mixer groups, so sounds on
 * a group need no settings code of their own.
 */
#include "game/audio/AudioPrefs.h"

#include "engine/audio/AudioSystem.h"
#include "engine/prefs/PrefStore.h"
#include "game/meta/SavedKeys.h"

namespace game {

// Exactly "yes" mutes; an absent key reads as "no".
bool musicMuted(const engine::PrefStore& prefs) { return keys::readString(prefs, keys::music, "no") == "yes"; }
bool soundMuted(const engine::PrefStore& prefs) { return keys::readString(prefs, keys::sound, "no") == "yes"; }

void applyAudioSettings(const engine::PrefStore& prefs, engine::AudioSystem& audio) {
    audio.setGroup(musicGroup, {keys::readFloat(prefs, keys::music_value), musicMuted(prefs)});
    audio.setGroup(sfxGroup, {keys::readFloat(prefs, keys::sound_value), soundMuted(prefs)});
}

}  // namespace game
