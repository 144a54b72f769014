/*
 * Looks up sound names in AudioList and plays the matches in one of three ways: as a one-shot on
 * the shared source, on a new entity at a world position, or as a loop on a new music entity. The
 * static functions forward to the player that last registered itself in onCreate. A play request
 * calls followSettings first, so the mixer groups carry the stored settings before the sound
 * starts; onFrame repeats that call when the store's revision has moved.
 */
#include "game/audio/AudioPlayer.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resets.h"
#include "engine/core/Trace.h"
#include "engine/data/Reflect.h"
#include "engine/data/Resources.h"
#include "engine/world/World.h"
#include "engine/prefs/PrefStore.h"
#include "game/audio/AudioPrefs.h"
#include "game/audio/GlobalAudioPlayer.h"
#include "game/core/GameSettings.h"
#include "game/enemies/TimeToLive.h"
#include "game/meta/SavedKeys.h"

namespace game {

// Set by AudioPlayer::onCreate, so a player created later takes over from an earlier one. The
// forwarding functions test it before use.
engine::Ref<Brawlkit::AudioPlayer> GlobalAudioPlayer::audioPlayer;

namespace {
// Initialized for its side effect: it hands the reset registry a callback that clears the static
// reference, so a reset does not leave the previous player in place.
[[maybe_unused]] const bool registered =
    engine::resets::add("GlobalAudioPlayer", [] { GlobalAudioPlayer::audioPlayer.reset(); });
}  // namespace

void GlobalAudioPlayer::PlaySFX(const std::string& name) {
    if (!name.empty() && audioPlayer) audioPlayer->playSFX(name);
}

void GlobalAudioPlayer::PlaySFXAtPosition(const std::string& name, engine::Vec3 worldPosition) {
    if (!name.empty() && audioPlayer) audioPlayer->playSFXAtPosition(name, worldPosition);
}

void GlobalAudioPlayer::PlaySFXAtPosition(const std::string& name, engine::Vec3 worldPosition, engine::Entity* parent) {
    if (!name.empty() && audioPlayer) audioPlayer->playSFXAtPosition(name, worldPosition, parent);
}

void GlobalAudioPlayer::PlayMusic(const std::string& name) {
    if (audioPlayer) audioPlayer->playMusic(name);
}

void AudioItem::reflect(engine::TypeBuilder<AudioItem>& t) {
    t.field("name", &AudioItem::name)
        .field("volume", &AudioItem::volume, engine::within(0.0, 1.0))
        .field("MinTimeBetweenCall", &AudioItem::MinTimeBetweenCall, engine::atLeast(0.0))
        .field("loop", &AudioItem::loop)
        .field("clip", &AudioItem::clip);
}

namespace Brawlkit {

void AudioPlayer::reflect(engine::TypeBuilder<AudioPlayer>& t) {
    t.field("AudioList", &AudioPlayer::AudioList)
        .method("playSFX", &AudioPlayer::playSFX)
        .method("playMusic", &AudioPlayer::playMusic);
}

void AudioPlayer::onCreate() {
    GlobalAudioPlayer::audioPlayer = this;
    source = getComponent<engine::AudioSource>();
    // The source is optional. Without one, playSFX still looks up the name and logs unknown ones,
    // but plays nothing.
    if (source) source->outputGroup = sfxGroup;
    // The asset's effect volume is not read: the stored one replaces it before any effect plays.
    if (const GameSettings* settings = world().resources().asset<GameSettings>(GameSettings::assetName))
        musicVolume = settings->MusicVolume;
    // Called directly because settingsRead_ starts at 0: a store whose revision is also 0 would
    // look unchanged to onFrame, and the groups would not be set.
    followSettings();
}

// Every frame, so a setting changed anywhere reaches the sounds already playing by the frame's end; the
// settings only change through the store, so an unchanged store leaves nothing to follow.
void AudioPlayer::onFrame() {
    if (world().prefs().revision() != settingsRead_) followSettings();
}

void AudioPlayer::followSettings() {
    // Remembering the revision here is what lets onFrame skip the work until the store changes
    // again.
    settingsRead_ = world().prefs().revision();
    sfxVolume = keys::readFloat(world().prefs(), keys::sound_value);
    applyAudioSettings(world().prefs(), engine::AudioSystem::of(world()));
}

engine::AudioClipRef AudioPlayer::pickVariant(const AudioItem& item) const {
    if (item.clip.empty()) {
        engine::log::error("sound '" + item.name + "' of '" + entity().name() + "' has no clips");
        return nullptr;
    }
    // Relies on range excluding its upper bound: with three clips the index is 0, 1 or 2.
    return item.clip[static_cast<std::size_t>(engine::Random::range(0, static_cast<int>(item.clip.size())))];
}

void AudioPlayer::playSFX(const std::string& name) {
    followSettings();
    // Each request starts at the full effect volume; the effects group scales it by the setting.
    if (source) source->volume = 1.0f;
    bool found = false;
    // The loop does not stop at the first match, so several items sharing a name all play.
    for (const AudioItem& item : AudioList) {
        if (item.name != name) continue;
        found = true;
        const engine::AudioClipRef clip = pickVariant(item);
        // Checked after found is set, so a missing source is not reported as an unknown name.
        if (!source) continue;
        if (clip) {
            source->playOneShot(clip, 1.0f);
            engine::trace::event("sound", {{"name", name}});
        }
        source->volume = item.volume;
        source->loop = item.loop;
    }
    if (!found) engine::log::info("no sfx found with name: " + name);
}

void AudioPlayer::playSFXAtPosition(const std::string& name, engine::Vec3 worldPosition) {
    // Without a given parent, the sound entity goes under the root of this player's own hierarchy.
    playSFXAtPosition(name, worldPosition, &entity().root());
}

void AudioPlayer::playSFXAtPosition(const std::string& name, engine::Vec3 worldPosition, engine::Entity* parent) {
    followSettings();
    // One clock reading serves every item of the request. With a MinTimeBetweenCall of 0.5 and a
    // last play at 10.0, a request at 10.25 is dropped and one at 10.5 plays, because the
    // comparison is strict.
    const float now = world().time().time();
    bool found = false;
    // Taken by non-const reference because the play time is written back to the table; a copy
    // would lose it and the quiet time would have no effect.
    for (AudioItem& item : AudioList) {
        if (item.name != name) continue;
        found = true;
        // Inside the item's quiet time the whole request is dropped.
        if (item.playedBefore && now - item.lastTimePlayed < item.MinTimeBetweenCall) return;
        // Stamped before a clip is picked, so an item without clips starts its quiet time too,
        // which also limits how often its error is logged.
        item.lastTimePlayed = now;
        item.playedBefore = true;
        const engine::AudioClipRef clip = pickVariant(item);
        engine::Entity* sound = world().createEntity(name, parent);
        sound->transform().setPosition(worldPosition);
        auto* s = sound->addComponent<engine::AudioSource>();
        s->clip = clip;
        s->spatialBlend = 1.0f;
        s->minDistance = 4.0f;
        s->volume = item.volume;
        s->outputGroup = sfxGroup;
        s->loop = item.loop;
        s->play();
        if (clip) engine::trace::event("sound", {{"name", name}});
        // A looping sound has no end to count down to, and a missing clip has no length to read,
        // so neither gets a lifetime.
        if (!item.loop && clip) sound->addComponent<TimeToLive>()->LifeTime = clip->length();
    }
    if (!found) engine::log::info("no sfx found with name: " + name);
}

void AudioPlayer::playMusic(const std::string& name) {
    followSettings();
    // The entity comes first, so an unknown name leaves a silent one, as it always has.
    engine::Entity* music = world().createEntity("Music");
    auto* s = music->addComponent<engine::AudioSource>();
    s->outputGroup = musicGroup;
    // Matches share the one new source, so if a name occurs twice the later item replaces the clip
    // and volume of the earlier.
    for (const AudioItem& item : AudioList) {
        if (item.name != name) continue;
        s->clip = item.clip.empty() ? nullptr : item.clip.front();
        s->loop = true;
        // The stored music volume is left out here because the group applies it: an item at 0.8
        // with musicVolume 0.5 gives 0.4 before the group's scaling.
        s->volume = item.volume * musicVolume;
        s->play();
        if (s->clip) engine::trace::event("sound", {{"name", name}});
    }
}

}  // namespace Brawlkit
}  // namespace game
