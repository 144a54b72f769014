/*
 * Switches a text on and off by the sign of a sine until a set time has passed. StartButtonFlicker
 * runs the blinking as a named sequence, so a restart can find and stop the earlier one.
 */
#include "game/decor/ButtonFlicker.h"

#include <cmath>

#include "engine/data/Reflect.h"
#include "engine/world/World.h"

namespace game {

namespace {
const engine::Name flickerSequence("ButtonFlicker");
}

void ButtonFlicker::reflect(engine::TypeBuilder<ButtonFlicker>& t) {
    t.field("buttonText", &ButtonFlicker::buttonText)
        .field("flickerSpeed", &ButtonFlicker::flickerSpeed)
        .field("flickerDuration", &ButtonFlicker::flickerDuration)
        .method("StartButtonFlicker", &ButtonFlicker::StartButtonFlicker);
}

void ButtonFlicker::StartButtonFlicker() {
    stopSequence(flickerSequence);  // a second start begins the blinking again
    startSequence(flickerSequence, flicker());
}

engine::Sequence ButtonFlicker::flicker() {
    const float end = world().time().time() + flickerDuration;
    while (world().time().time() < end) {
        // At speed 40 one on-and-off cycle takes 2 * pi / 40, about 0.157 s, so the default 1 s
        // holds about six.
        show(std::sin(world().time().time() * flickerSpeed) > 0);
        co_await engine::next_frame();
    }
    // The last sine value may have hidden the text.
    show(true);
}

void ButtonFlicker::onDeactivate() { show(true); }

void ButtonFlicker::show(bool shown) {
    if (buttonText) buttonText->setEnabled(shown);
}

}  // namespace game
