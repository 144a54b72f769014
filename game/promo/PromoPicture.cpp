/*
 * Both fields are assigned, so an empty one clears what the widget showed before.
 */
#include "game/promo/PromoPicture.h"

#include "engine/ui/Widgets.h"

namespace game {

void PromoPicture::showOn(engine::Image& image) const {
    image.sprite = sprite;
    image.texture = texture;
}

}  // namespace game
