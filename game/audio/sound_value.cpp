/*
 * Registers the slider reference and its change handler, both inherited from the slider base, by
 * name.
 */
#include "game/audio/sound_value.h"

#include "engine/data/Reflect.h"
#include "engine/ui/Widgets.h"

namespace game {

void sound_value::reflect(engine::TypeBuilder<sound_value>& t) {
    t.field("sen_slider", &sound_value::sen_slider).method("on_slider_change", &sound_value::on_slider_change);
}

}  // namespace game
