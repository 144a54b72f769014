/*
 * Exposes the inherited slider and its change handler to reflection under this concrete type.
 */
#include "game/audio/music_value.h"

#include "engine/data/Reflect.h"
#include "engine/ui/Widgets.h"

namespace game {

void music_value::reflect(engine::TypeBuilder<music_value>& t) {
    t.field("sen_slider", &music_value::sen_slider).method("on_slider_change", &music_value::on_slider_change);
}

}  // namespace game
