/*
 * Connects scene sounds and settings widgets to the preference store. Sliders write a volume to
 * the store and copy it to GameManager1's static fields, while the source components read the
 * store, or those fields, to set mute and volume on their own AudioSource. Most of this works by
 * polling: onFrame methods compare or reapply state, so a change needs no notification. The
 * remaining components start sounds themselves, on a click, on a timer, when particles appear or
 * when an entity starts.
 */
#include "game/audio/AudioSettings.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/Resets.h"
#include "engine/data/Reflect.h"
#include "engine/object/World.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/ui/Widgets.h"
#include "game/audio/AudioPrefs.h"
#include "game/audio/GlobalAudioPlayer.h"
#include "game/meta/SavedKeys.h"

namespace game {

// Static, so every component sees the same values without a reference to an instance. They are
// copies: the preference store holds the lasting values.
bool GameManager1::isMusicMute = false;
bool GameManager1::isSoundMute = false;
float GameManager1::sound_volume = 0;
float GameManager1::music_volume = 0;

namespace {
// Restores the same values as the initializers above, so a reset leaves the state as it was at
// program start.
[[maybe_unused]] const bool registered = engine::resets::add("GameManager1", [] {
    GameManager1::isMusicMute = GameManager1::isSoundMute = false;
    GameManager1::sound_volume = GameManager1::music_volume = 0;
});
}  // namespace

void GameManager1::onCreate() {
    isMusicMute = musicMuted(world().prefs());
    isSoundMute = soundMuted(world().prefs());
}

// ---- AudioPause ----

void AudioPause::reflect(engine::TypeBuilder<AudioPause>& t) {
    t.field("isMusic", &AudioPause::isMusic).method("change_in_audio_settings", &AudioPause::change_in_audio_settings);
}

void AudioPause::apply() {
    engine::PrefStore& prefs = world().prefs();
    GameManager1::isSoundMute = soundMuted(prefs);
    if (!audio) return;
    if (!isMusic) {
        audio->mute = GameManager1::isSoundMute;
        GameManager1::sound_volume = prefs.getFloat(keys::sound_value);
    } else {
        audio->mute = GameManager1::isMusicMute;
        GameManager1::music_volume = prefs.getFloat(keys::music_value);
    }
    // Shared with onFrame, so the rule about which sources take the volume directly stands in one
    // place.
    followVolume();
}

// With 0.5 stored, a source on another group gets volume 0.5. One on the group of its kind keeps
// its own volume, since 0.5 applied twice would be heard as 0.25.
void AudioPause::followVolume() {
    // A source on the group of its kind hears the setting through the group: applying it here too
    // would square it.
    if (audio && audio->outputGroup != (isMusic ? musicGroup : sfxGroup))
        audio->volume = world().prefs().getFloat(isMusic ? keys::music_value : keys::sound_value);
}

void AudioPause::onCreate() {
    audio = getComponent<engine::AudioSource>();
    apply();
}

// Applied again so that a setting changed between creation and start is picked up.
void AudioPause::onStart() { apply(); }

void AudioPause::onFrame() { followVolume(); }

// Compares with the flags in GameManager1, not with the store, so those flags must be up to date
// before this is called.
void AudioPause::change_in_audio_settings() {
    if (!audio) return;
    const bool mute = isMusic ? GameManager1::isMusicMute : GameManager1::isSoundMute;
    if (audio->mute != mute) audio->mute = mute;
}

// ---- music_sound_on_off ----

void music_sound_on_off::reflect(engine::TypeBuilder<music_sound_on_off>& t) {
    t.field("isMusic", &music_sound_on_off::isMusic)
        .field("victory_sound", &music_sound_on_off::victory_sound)
        .method("stop_ingame_play_vic", &music_sound_on_off::stop_ingame_play_vic);
}

// Looks the source up on each call, so one added or removed later is handled without a stored
// reference.
void music_sound_on_off::follow() {
    if (auto* source = getComponent<engine::AudioSource>())
        source->mute = isMusic ? musicMuted(world().prefs()) : soundMuted(world().prefs());
}

// An instance set to follow the sound switch ignores the call, so the jingle comes from the music
// one.
void music_sound_on_off::stop_ingame_play_vic() {
    if (!isMusic) return;
    if (auto* source = getComponent<engine::AudioSource>()) source->playOneShot(victory_sound, 1.0f);
}

// ---- play_fx ----

void play_fx::reflect(engine::TypeBuilder<play_fx>& t) {
    t.field("click_sound", &play_fx::click_sound)
        .method("Click", &play_fx::Click)
        .method("play_click_sound", &play_fx::play_click_sound);
}

// Reads the switch at the moment of the click, so a toggle made just before already counts.
void play_fx::Click() {
    if (soundMuted(world().prefs())) return;
    if (auto* source = getComponent<engine::AudioSource>()) source->playOneShot(click_sound, 1.0f);
}

// ---- sprite_switch ----

void sprite_switch::reflect(engine::TypeBuilder<sprite_switch>& t) {
    t.field("image_1", &sprite_switch::image_1)
        .field("image_2", &sprite_switch::image_2)
        .field("Music", &sprite_switch::Music)
        .method("sprite_swap", &sprite_switch::sprite_swap)
        .method("sprite_swap2", &sprite_switch::sprite_swap2);
}

void sprite_switch::onStart() {
    image_com = getComponent<engine::Image>();
    show(Music);
}

// The caller chooses the switch: sprite_swap and sprite_swap2 pass a fixed one, while the Music
// field decides at start.
void sprite_switch::show(bool music) {
    if (!image_com) return;
    const bool muted = music ? musicMuted(world().prefs()) : soundMuted(world().prefs());
    image_com->sprite = muted ? image_2 : image_1;
}

// ---- volume sliders ----

void VolumeSlider::refresh() {
    const float value = keys::readOrCreate(world().prefs(), key_, 0.5f);
    // Set without notifying, so showing the stored value is not taken for a user's change and sent
    // back into on_slider_change.
    if (sen_slider) sen_slider->setValueWithoutNotify(value);
    mirror_ = value;
}

// Writes first and then refreshes from the store, so slider, store and mirror agree: a slider
// value of 1.3 is stored, shown and mirrored as 1.0.
void VolumeSlider::on_slider_change() {
    if (!sen_slider) return;
    world().prefs().setFloat(key_, std::clamp(sen_slider->value(), 0.0f, 1.0f));
    refresh();
}

void music_value::reflect(engine::TypeBuilder<music_value>& t) {
    t.field("sen_slider", &music_value::sen_slider).method("on_slider_change", &music_value::on_slider_change);
}

void sound_value::reflect(engine::TypeBuilder<sound_value>& t) {
    t.field("sen_slider", &sound_value::sen_slider).method("on_slider_change", &sound_value::on_slider_change);
}

// ---- Sounds_Manager_NEW ----

void Sounds_Manager_NEW::reflect(engine::TypeBuilder<Sounds_Manager_NEW>& t) {
    t.field("BG_VoiceOvers", &Sounds_Manager_NEW::BG_VoiceOvers).field("counter", &Sounds_Manager_NEW::counter);
}

// Ignores an index outside the list or a missing source, so callers can pass a computed index,
// even with an empty list.
void Sounds_Manager_NEW::playClip(int index) {
    if (index < 0 || index >= static_cast<int>(BG_VoiceOvers.size()) || !m_audioSource) return;
    m_audioSource->playOneShot(BG_VoiceOvers[static_cast<std::size_t>(index)], 1.0f);
}

void Sounds_Manager_NEW::onStart() {
    // Must come before playClip, which does nothing until the source is known.
    m_audioSource = getComponent<engine::AudioSource>();
    const int n = static_cast<int>(BG_VoiceOvers.size());
    playClip(engine::Random::range(1, n - 1));
    startSequence(rotation());
}

engine::Sequence Sounds_Manager_NEW::rotation() {
    for (;;) {
        // Waiting comes first, so the rotation does not talk over the clip onStart has just begun
        // until 10 seconds have passed.
        co_await engine::wait_seconds(10.0f);
        if (counter == static_cast<int>(BG_VoiceOvers.size()) - 1) counter = 0;
        playClip(counter);
        ++counter;
    }
}

// ---- ParticleSound ----

void ParticleSound::reflect(engine::TypeBuilder<ParticleSound>& t) {
    t.field("OnBirthSound", &ParticleSound::OnBirthSound).field("emitter", &ParticleSound::emitter);
}

// Compares totals between frames: going from 3 to 5 particles starts the sound once, not twice,
// and going from 5 to 2 starts nothing.
void ParticleSound::onFrame() {
    if (!emitter) return;
    const int count = emitter->particleCount();
    if (particleNum < count)
        if (auto* source = getComponent<engine::AudioSource>()) {
            source->clip = OnBirthSound;
            source->play();
        }
    // Updated on a fall as well, so the next rise is measured from the lower count.
    particleNum = count;
}

// ---- PlaySFXOnStart ----

void PlaySFXOnStart::reflect(engine::TypeBuilder<PlaySFXOnStart>& t) { t.field("sfx", &PlaySFXOnStart::sfx); }

// Passing this entity as parent ties the new sound entity to it; the request is still subject to
// the named item's quiet time.
void PlaySFXOnStart::onStart() { GlobalAudioPlayer::PlaySFXAtPosition(sfx, transform().position(), &entity()); }

}  // namespace game
