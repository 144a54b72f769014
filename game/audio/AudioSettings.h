#pragma once
// The player's audio settings as the scenes' own sounds follow them: the mute switches ("Music",
// "Sound": "yes" is muted) and volumes ("music_value", "sound_value") of the preference store.
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/Component.h"
#include "engine/sequence/Sequence.h"
#include "game/meta/SavedKeys.h"

namespace engine {
class Image;
class ParticleEmitter;
class Slider;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

// Process-wide audio state.
class GameManager1 : public engine::Component {
public:
    static bool isMusicMute;
    static bool isSoundMute;
    static float sound_volume;
    static float music_volume;

    void onCreate() override;
    static void reflect(engine::TypeBuilder<GameManager1>&) {}
};

// Keeps one scene source at the music or the sound settings (its volume only when it is not on the
// group of its kind, which carries the volume already).
class AudioPause : public engine::Component {
public:
    bool isMusic = false;
    engine::Ref<engine::AudioSource> audio;

    void change_in_audio_settings();

    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    static void reflect(engine::TypeBuilder<AudioPause>& t);

private:
    void apply();
    void followVolume();
};

// Keeps the sibling source muted by the "Music" or "Sound" switch; plays a victory jingle.
class music_sound_on_off : public engine::Component {
public:
    bool isMusic = false;
    engine::AudioClipRef victory_sound;

    void stop_ingame_play_vic();

    void onCreate() override { follow(); }
    void onActivate() override { follow(); }
    void onStart() override { follow(); }
    void onFrame() override { follow(); }
    static void reflect(engine::TypeBuilder<music_sound_on_off>& t);

private:
    void follow();
};

// The button click sound, on the main camera's entity.
class play_fx : public engine::Component {
public:
    engine::AudioClipRef click_sound;

    void Click();
    void play_click_sound() { Click(); }
    static void reflect(engine::TypeBuilder<play_fx>& t);
};

// The icon of a mute toggle: image_2 when muted, image_1 when on.
class sprite_switch : public engine::Component {
public:
    std::string image_1, image_2;
    bool Music = false;
    engine::Ref<engine::Image> image_com;

    void sprite_swap() { show(true); }
    void sprite_swap2() { show(false); }

    void onStart() override;
    static void reflect(engine::TypeBuilder<sprite_switch>& t);

private:
    void show(bool music);
};

// A volume slider of the "music_value" or "sound_value" key.
class VolumeSlider : public engine::Component {
public:
    engine::Ref<engine::Slider> sen_slider;

    void on_slider_change();

    void onActivate() override { refresh(); }
    void onStart() override { refresh(); }

protected:
    VolumeSlider(const char* key, float& mirror) : key_(key), mirror_(mirror) {}

private:
    void refresh();
    const char* key_;
    float& mirror_;
};

class music_value : public VolumeSlider {
public:
    music_value() : VolumeSlider(keys::music_value, GameManager1::music_volume) {}
    static void reflect(engine::TypeBuilder<music_value>& t);
};

class sound_value : public VolumeSlider {
public:
    sound_value() : VolumeSlider(keys::sound_value, GameManager1::sound_volume) {}
    static void reflect(engine::TypeBuilder<sound_value>& t);
};

// Background voice-overs, one every 10 s.
class Sounds_Manager_NEW : public engine::Component {
public:
    std::vector<engine::AudioClipRef> BG_VoiceOvers;
    engine::Ref<engine::AudioSource> m_audioSource;
    int counter = 1;

    void onStart() override;
    void onDeactivate() override { stopAllSequences(); }
    static void reflect(engine::TypeBuilder<Sounds_Manager_NEW>& t);

private:
    void playClip(int index);
    engine::Sequence rotation();
};

// A sound whenever the emitter has more particles than the frame before.
class ParticleSound : public engine::Component {
public:
    engine::AudioClipRef OnBirthSound;
    engine::Ref<engine::ParticleEmitter> emitter;
    int particleNum = 0;

    void onFrame() override;
    static void reflect(engine::TypeBuilder<ParticleSound>& t);
};

// Plays a named sound once, where it stands.
class PlaySFXOnStart : public engine::Component {
public:
    std::string sfx;

    void onStart() override;
    static void reflect(engine::TypeBuilder<PlaySFXOnStart>& t);
};

}  // namespace game
