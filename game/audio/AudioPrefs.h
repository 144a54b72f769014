#pragma once
// The player's audio settings in the preference store ("Music", "Sound": "yes" is muted; "music_value",
// "sound_value": volumes 0..1), and the two mixer groups that carry them to every sound of their kind.
namespace engine {
class AudioSystem;
class PrefStore;
}  // namespace engine

namespace game {

// The mixer groups of music and of effects, as content names them in an AudioSource's outputGroup.
inline constexpr const char* musicGroup = "Music";
inline constexpr const char* sfxGroup = "SFX";

bool musicMuted(const engine::PrefStore& prefs);
bool soundMuted(const engine::PrefStore& prefs);

// Sets both groups to the stored mutes and volumes; an absent volume reads 0, as every reader of it does.
void applyAudioSettings(const engine::PrefStore& prefs, engine::AudioSystem& audio);

}  // namespace game
