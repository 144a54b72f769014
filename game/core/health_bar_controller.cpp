/*
 * Turns a health value into a fill share and resizes the foreground to match.
 */
#include "game/core/health_bar_controller.h"

#include <algorithm>

#include "engine/data/Reflect.h"
#include "engine/object/Entity.h"
#include "engine/ui/Widgets.h"

namespace game {

void health_bar_controller::reflect(engine::TypeBuilder<health_bar_controller>& t) {
    t.field("fg_object", &health_bar_controller::fg_object).method("change_health", &health_bar_controller::change_health);
}

void health_bar_controller::onCreate() { fg_image_bar = getComponent<engine::Image>(); }

void health_bar_controller::change_health(int health_value) {
    // Dividing as float keeps the fraction; values below 0 or above 100 are held at an empty or
    // full bar.
    const float f = std::clamp(static_cast<float>(health_value) / 100.0f, 0.0f, 1.0f);
    if (!fg_object) return;
    fg_object->transform().setLocalScale({f, 1, 1});
    // The offset is 1.5 times the missing share: health 40 gives f = 0.4 and x = -(0.6 + 0.3) =
    // -0.9.
    fg_object->transform().setLocalPosition({-((1 - f) + 0.5f * (1 - f)), 0, 0});
}

}  // namespace game
