/*
 * Runs a repeating fade on a sprite. Activation sets a start time; from then on the frame step
 * counts t down from 1 to 0, reads the sprite's alpha from the curve at 1 - t, and starts the next
 * cycle while the pointer is active.
 */
#include "game/input/HandPointer.h"

#include "engine/data/Reflect.h"
#include "engine/world/World.h"
#include "engine/ui/Widgets.h"
#include "game/audio/GlobalAudioPlayer.h"

namespace game {

void HandPointer::reflect(engine::TypeBuilder<HandPointer>& t) {
    t.field("sprite", &HandPointer::sprite)
        .field("speed", &HandPointer::speed, engine::atLeast(0.0))
        .field("delayBeforeStart", &HandPointer::delayBeforeStart, engine::atLeast(0.0))
        .field("sfx", &HandPointer::sfx)
        .field("alphaCurve", &HandPointer::alphaCurve)
        .method("ActivateHandPointer", &HandPointer::ActivateHandPointer)
        .method("DeActivateHandPointer", &HandPointer::DeActivateHandPointer);
}

void HandPointer::onCreate() {
    if (sprite) sprite->setEnabled(false);
}

void HandPointer::ActivateHandPointer() {
    HandActive = true;
    startTime = world().time().time() + delayBeforeStart;
}

void HandPointer::onFrame() {
    const float now = world().time().time();
    if (t > 0 && now > startTime) {
        // The fade advances before it is shown, so the first visible frame is already on the curve.
        t -= world().time().deltaTime() * speed;
        if (sprite) {
            sprite->setEnabled(true);
            sprite->color = {1, 1, 1, alphaCurve.evaluate(1 - t)};
        }
    } else if (sprite) {
        sprite->setEnabled(false);
    }
    // Deactivating only stops new cycles: a fade under way still runs to its end. At speed 0.8 a
    // cycle lasts 1 / 0.8 = 1.25 seconds.
    if (HandActive && t <= 0 && now > startTime) {
        t = 1;
        if (!sfx.empty()) GlobalAudioPlayer::PlaySFX(sfx);
    }
}

}  // namespace game
