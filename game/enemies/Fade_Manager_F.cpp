/*
 * Moves a fade on by one step a frame, and at either end switches its own entity off. A caller
 * starts one by activating the entity and setting the direction, duration and starting transition;
 * only a fade that ends at black sends a message.
 */
#include "game/enemies/Fade_Manager_F.h"

#include <algorithm>

#include "engine/core/Resets.h"
#include "engine/data/Reflect.h"
#include "engine/ui/Widgets.h"
#include "engine/world/World.h"
#include "game/core/Names.h"
#include "game/enemies/WaveNames.h"

namespace game {

engine::Ref<Fade_Manager_F> Fade_Manager_F::Instance;

namespace {
[[maybe_unused]] const bool registered = engine::resets::add("Fade_Manager_F", [] { Fade_Manager_F::Instance.reset(); });
}  // namespace

void Fade_Manager_F::reflect(engine::TypeBuilder<Fade_Manager_F>& t) {
    t.field("fadeImage", &Fade_Manager_F::fadeImage)
        .field("is_in_Transition", &Fade_Manager_F::is_in_Transition)
        .field("transition", &Fade_Manager_F::transition, engine::within(0.0, 1.0))
        .field("is_showing", &Fade_Manager_F::is_showing)
        .field("duration", &Fade_Manager_F::duration, engine::atLeast(0.0));
}

void Fade_Manager_F::onCreate() { Instance = this; }

void Fade_Manager_F::onFrame() {
    if (!is_in_Transition) return;
    // Over 2 s, a frame of 0.02 s adds 0.01. A duration of 0 gives a step of 1: a fade from 0 is
    // black on the first frame and ends on the second, because exactly 1 still counts as under
    // way.
    const float step = duration > 0 ? world().time().deltaTime() / duration : 1.0f;
    transition += is_showing ? step : -step;
    if (fadeImage) fadeImage->color = engine::Color::lerp(engine::Color::clear(), engine::Color::black(), std::clamp(transition, 0.0f, 1.0f));
    if (transition <= 1 && transition >= 0) return;
    entity().setActive(false);
    is_in_Transition = false;
    // Only the screen reaching black means the level was won; clearing it again reports nothing.
    if (!is_showing) return;
    if (engine::Entity* gui = world().findWithTag(tags::Ingamegui)) gui->sendMessage(wave_names::g_w_c);
}

}  // namespace game
