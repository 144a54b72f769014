/*
 * Plays a blink as one coroutine, started from onStart. After the initial wait it loops once a
 * frame, turning the sign of a sine wave into a shared on/off state that showAll applies to the
 * whole list, and then leaves the list hidden.
 */
#include "game/decor/FlickerEffect.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/data/Reflect.h"
#include "engine/world/World.h"
#include "game/core/MathUtilities.h"

namespace game {

void FlickerEffect::reflect(engine::TypeBuilder<FlickerEffect>& t) {
    t.field("pauzeBeforeStart", &FlickerEffect::pauzeBeforeStart)
        .field("flickerSpeedStart", &FlickerEffect::flickerSpeedStart)
        .field("flickerSpeedEnd", &FlickerEffect::flickerSpeedEnd)
        .field("Duration", &FlickerEffect::Duration, engine::atLeast(0.001))  // t grows by frame time / Duration
        .field("DestroyOnFinish", &FlickerEffect::DestroyOnFinish)
        .field("GFX", &FlickerEffect::GFX);
}

void FlickerEffect::onStart() { startSequence(flicker()); }

engine::Sequence FlickerEffect::flicker() {
    co_await engine::wait_seconds(pauzeBeforeStart);
    // t is the share of Duration already played: with Duration 2, a frame of 0.02 s adds 0.01, so
    // the loop takes about 100 such frames.
    for (float t = 0; t < 1; t += world().time().deltaTime() / Duration) {
        // A blend of 0 gives the start speed and 1 the end speed; with the defaults, 0.5 gives 15
        // + 20 * 0.5 = 25. The value is in radians per second, as it goes straight into the sine.
        const float frequency = flickerSpeedStart + (flickerSpeedEnd - flickerSpeedStart) * MathUtilities::Coserp(0, 1, t);
        showAll(std::sin(frequency * world().time().time()) > 0);
        co_await engine::next_frame();
    }
    // The last pass may have left the entities shown, so they are switched off explicitly.
    showAll(false);
    if (DestroyOnFinish) world().destroy(&entity());
}

void FlickerEffect::showAll(bool shown) {
    for (const engine::Ref<engine::Entity>& gfx : GFX) {
        if (gfx) {
            gfx->setActive(shown);
        } else if (!missingLogged_) {
            // An entry the scene left empty, or whose entity is gone: the others still flicker.
            missingLogged_ = true;
            engine::log::warning("FlickerEffect on '" + entity().name() + "' skips a GFX entry without an entity");
        }
    }
}

}  // namespace game
