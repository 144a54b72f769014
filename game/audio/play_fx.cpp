/*
 * Plays one clip through the AudioSource found on the same entity; both registered methods end in
 * the same code, and each click reads the mute preference afresh.
 */
#include "game/audio/play_fx.h"

#include "engine/audio/AudioSource.h"
#include "engine/data/Reflect.h"
#include "engine/world/World.h"
#include "game/audio/AudioPrefs.h"

namespace game {

void play_fx::reflect(engine::TypeBuilder<play_fx>& t) {
    t.field("click_sound", &play_fx::click_sound)
        .method("Click", &play_fx::Click)
        .method("play_click_sound", &play_fx::play_click_sound);
}

void play_fx::Click() {
    if (soundMuted(world().prefs())) return;
    if (auto* source = getComponent<engine::AudioSource>()) source->playOneShot(click_sound, 1.0f);
}

}  // namespace game
