#include "game/audio/music_sound_on_off.h"

#include "engine/audio/AudioSource.h"
#include "engine/data/Reflect.h"
#include "engine/prefs/PrefStore.h"
#include "engine/world/World.h"
#include "game/audio/AudioPrefs.h"

namespace game {

void music_sound_on_off::reflect(engine::TypeBuilder<music_sound_on_off>& t) {
    t.field("isMusic", &music_sound_on_off::isMusic)
        .field("victory_sound", &music_sound_on_off::victory_sound)
        .method("stop_ingame_play_vic", &music_sound_on_off::stop_ingame_play_vic);
}

void music_sound_on_off::follow() {
    if (auto* source = getComponent<engine::AudioSource>())
        source->mute = isMusic ? musicMuted(world().prefs()) : soundMuted(world().prefs());
}

// Every frame, so the source keeps to the switch whoever else changes it; the switch itself is read again
// only when the store has changed.
void music_sound_on_off::onFrame() {
    auto* source = getComponent<engine::AudioSource>();
    if (!source) return;
    const engine::PrefStore& prefs = world().prefs();
    if (!mutedRead_ || mutedRevision_ != prefs.revision() || mutedIsMusic_ != isMusic) {
        muted_ = isMusic ? musicMuted(prefs) : soundMuted(prefs);
        mutedRead_ = true;
        mutedRevision_ = prefs.revision();
        mutedIsMusic_ = isMusic;
    }
    source->mute = muted_;
}

void music_sound_on_off::stop_ingame_play_vic() {
    if (!isMusic) return;
    if (auto* source = getComponent<engine::AudioSource>()) source->playOneShot(victory_sound, 1.0f);
}

}  // namespace game
