/*
 * Counts down on the real-time clock and shows the time left. Activation fixes the end moment, and
 * each frame derives the remainder from it. total_time holds first the duration, then the
 * remainder, so it is restored from max_time when the countdown ends or is cut short.
 */
#include "game/ui/timer_counter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/data/Reflect.h"
#include "engine/ui/Widgets.h"
#include "engine/world/World.h"

namespace game {

void timer_counter::reflect(engine::TypeBuilder<timer_counter>& t) {
    t.field("total_time", &timer_counter::total_time, engine::atLeast(0.01))
        .field("filling_image", &timer_counter::filling_image)
        .field("counter_text", &timer_counter::counter_text);
}

void timer_counter::onActivate() {
    max_time = total_time;
    end_time = world().time().realtimeSinceStartup() + total_time;
    if (!filling_image) filling_image = getComponent<engine::Image>();
    // A countdown is something to tap: its entity catches clicks even when the scene gave it no button.
    if (!getComponent<engine::Button>()) entity().addComponent<engine::Button>();
}

void timer_counter::onFrame() {
    // Tested before the update, so the frame that reaches zero is still drawn and the entity
    // closes on the next.
    if (total_time <= 0) {
        entity().setActive(false);
        total_time = max_time;
        return;
    }
    total_time = end_time - world().time().realtimeSinceStartup();
    if (filling_image) filling_image->setFill(total_time / max_time);
    // fmod keeps the seconds within the minute: 75.4 shows 15.
    if (counter_text) counter_text->text = std::to_string(static_cast<int>(std::fmod(std::max(total_time, 0.0f), 60.0f)));
}

void timer_counter::onDeactivate() { total_time = max_time; }
void timer_counter::onDestroy() { total_time = max_time; }

}  // namespace game
