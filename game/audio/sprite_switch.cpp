/*
 * Picks one of two sprites from the saved mute state; start-up and both swap methods end in the
 * same routine, which reads the preference again instead of flipping what is displayed.
 */
#include "game/audio/sprite_switch.h"

#include "engine/data/Reflect.h"
#include "engine/world/World.h"
#include "engine/ui/Widgets.h"
#include "game/audio/AudioPrefs.h"

namespace game {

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

void sprite_switch::show(bool music) {
    // Null when the entity has no Image; the swap then changes nothing.
    if (!image_com) return;
    const bool muted = music ? musicMuted(world().prefs()) : soundMuted(world().prefs());
    image_com->sprite = muted ? image_2 : image_1;
}

}  // namespace game
