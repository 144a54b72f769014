#include "game/audio/music_sound_on_off.h"

#include "engine/audio/AudioSource.h"
#include "engine/data/Reflect.h"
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

void music_sound_on_off::stop_ingame_play_vic() {
    if (!isMusic) return;
    if (auto* source = getComponent<engine::AudioSource>()) source->playOneShot(victory_sound, 1.0f);
}

}  // namespace game
