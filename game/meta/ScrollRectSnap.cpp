/*
 * Moves a strip of buttons along one axis. Each frame onFrame refreshes the button distances,
 * pulls an overshot strip back unless a drag is on, then glides toward the chosen button until
 * first_time is set. Both movements go through moveToward, which changes the panel's coordinate on
 * the strip's axis alone.
 */
#include "game/meta/ScrollRectSnap.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/object/Entity.h"
#include "engine/ui/RectLayout.h"
#include "engine/world/World.h"

namespace game {

namespace {
// Below this time scale (a paused store) the strip eases by a fixed share of the way each frame.
constexpr float slowestScaledEase = 0.1f;
// A rate, multiplied by the frame time: a 0.02 s frame covers 0.2 of the remaining way.
constexpr float easePerSecond = 10.0f;
constexpr float pausedEasePerFrame = 0.2f;
}  // namespace

void ScrollRectSnap::onStart() {
    first_time = false;
    bttnLength = static_cast<int>(bttn.size());
    // The spacing comes from the first two buttons and loses its fraction; with fewer than two it
    // keeps its old value.
    if (bttnLength >= 2 && bttn[0] && bttn[1])
        bttnDistance = static_cast<int>(std::abs(along(bttn[1]->anchoredPosition) - along(bttn[0]->anchoredPosition)));
}

void ScrollRectSnap::StartDrag() {
    dragging = true;
    first_time = true;  // the player has taken the strip
}

void ScrollRectSnap::EndDrag() { dragging = false; }

void ScrollRectSnap::unlocked_level_is(engine::Ref<engine::Entity> button) {
    // A null button clears the target, and onFrame then skips the glide.
    unlocked_level = button ? button->getComponent<engine::RectLayout>() : nullptr;
}

void ScrollRectSnap::onFrame() {
    if (!panel) return;
    measure();
    if (!dragging) keepInsideEnds();
    if (!first_time && unlocked_level) glide();
}

void ScrollRectSnap::measure() {
    distance.resize(bttn.size());
    distReposition.resize(bttn.size());
    if (!center) return;
    const float at = along(center->pivotPosition());
    for (std::size_t i = 0; i < bttn.size(); ++i) {
        distReposition[i] = bttn[i] ? at - along(bttn[i]->pivotPosition()) : 0.0f;
        distance[i] = std::abs(distReposition[i]);
    }
}

// The ends are where the strip puts its first or its last button at its own origin, whichever way the
// buttons run.
void ScrollRectSnap::keepInsideEnds() {
    if (bttn.empty() || !bttn.front() || !bttn.back()) return;
    // Buttons at 0 and 900 give 0 and -900, so the strip may rest between -900 and 0; min and max
    // also cover buttons laid out the other way.
    const float a = -along(bttn.front()->anchoredPosition), b = -along(bttn.back()->anchoredPosition);
    const float low = std::min(a, b), high = std::max(a, b);
    const float at = along(panel->anchoredPosition);
    if (at > high)
        moveToward(high);
    else if (at < low)
        moveToward(low);
}

void ScrollRectSnap::glide() {
    const float goal = -along(unlocked_level->anchoredPosition);
    float& at = axis_ == Axis::X ? panel->anchoredPosition.x : panel->anchoredPosition.y;
    if (std::abs(at - goal) > arrival) moveToward(goal);
    // Tested again after the step, so a step that lands within arrival ends the glide in the same
    // frame.
    if (std::abs(at - goal) <= arrival) {
        at = goal;
        first_time = true;
    }
}

void ScrollRectSnap::moveToward(float target) {
    const engine::Time& time = world().time();
    // On the paused branch a strip 100 units away is 80 away after one frame and 64 after two.
    const float share = time.timeScale() >= slowestScaledEase ? easePerSecond * time.deltaTime() : pausedEasePerFrame;
    float& at = axis_ == Axis::X ? panel->anchoredPosition.x : panel->anchoredPosition.y;
    at = engine::mathf::lerp(at, target, share);
}

}  // namespace game
