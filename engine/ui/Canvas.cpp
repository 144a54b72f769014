/*
 * Derives one scale for both axes from the screen and the reference resolution, and from it the
 * canvas size. An active canvas is listed with the world's UISystem, which draws its order and hit
 * tests from that list. Nothing is cached, so a new screen size takes effect at the next call.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/data/Reflect.h"
#include "engine/math/Mathf.h"
#include "engine/world/World.h"
#include "engine/ui/UISystem.h"

namespace engine {

void Canvas::reflect(TypeBuilder<Canvas>& t) {
    t.field("sortingOrder", &Canvas::sortingOrder)
        .field("referenceResolution", &Canvas::referenceResolution)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight, engine::within(0.0, 1.0))
        .field("renderMode", &Canvas::renderMode)
        .field("planeDistance", &Canvas::planeDistance, engine::atLeast(0.0));
}

void Canvas::onActivate() { UISystem::of(world()).add(*this); }

// The system keeps a plain pointer, so a canvas must leave the list before it goes away.
void Canvas::onDeactivate() { UISystem::of(world()).remove(*this); }

float Canvas::scaleFactor() const {
    const World& w = world();
    // A blend in log space keeps the scale fair between the two axes whatever the aspect.
    const float byWidth = std::log2(static_cast<float>(w.screenWidth()) / referenceResolution.x);
    const float byHeight = std::log2(static_cast<float>(w.screenHeight()) / referenceResolution.y);
    // With a 1920 x 1080 reference, a 3840 x 1080 screen and a match of 0.5, the logs are 1 and 0,
    // the blend 0.5 and the scale about 1.41, so size() is about 2715 x 764.
    return std::exp2(mathf::lerp(byWidth, byHeight, matchWidthOrHeight));
}

Vec2 Canvas::size() const {
    const World& w = world();
    return Vec2{static_cast<float>(w.screenWidth()), static_cast<float>(w.screenHeight())} / scaleFactor();
}

}  // namespace engine
