/*
 * Slides the strip by the gap between the newest unlocked level's button and Com1. onActivate
 * starts setUp, which waits a frame, measures the gap, stores both end positions and sets start;
 * onFrame then moves the strip until it arrives. Clearing start is how a drag, the arrival and
 * closing each end the slide.
 */
#include "game/meta/LevelSelectionScroll.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/data/Reflect.h"
#include "engine/ui/RectLayout.h"
#include "engine/world/World.h"
#include "game/meta/LevelLooks.h"
#include "game/meta/game_data.h"
#include "game/meta/level_selection_locking.h"
#include "game/meta/mission_sel_locking.h"

namespace game {

void LevelSelectionScroll::reflect(engine::TypeBuilder<LevelSelectionScroll>& t) {
    t.field("Scroll_Type", &LevelSelectionScroll::Scroll_Type)
        .field("frames", &LevelSelectionScroll::frames, engine::atLeast(1.0))
        .field("Com1", &LevelSelectionScroll::Com1)
        .field("panel", &LevelSelectionScroll::panel)
        .method("StartDrag", &LevelSelectionScroll::StartDrag);
}

engine::Vec3 LevelSelectionScroll::stripPosition() const {
    const engine::Vec2 p = panel->pivotPosition();
    return {p.x, p.y, 0};
}

void LevelSelectionScroll::placeStrip(engine::Vec3 position) { panel->setPivotPosition({position.x, position.y}); }

void LevelSelectionScroll::onActivate() {
    // Keeps onFrame from moving the strip with old end points while setUp is still waiting.
    start = false;
    if (!panel) {
        engine::log::error(describeOwner() + ": panel is no layout to slide");
        return;
    }
    startSequence(setUp());
}

// A frame later, once the panel's layout has settled around the buttons just shown.
engine::Sequence LevelSelectionScroll::setUp() {
    co_await engine::next_frame();
    // Tested again because the panel may have gone during the wait.
    if (!panel) co_return;
    time_Fac = 1.0f / frames;
    step_ = 1;
    // Saved before the checks that can give up, so closing puts the strip back even when no slide
    // began and a drag moved it.
    savedPosition_ = stripPosition();
    saved_ = true;
    const level_selection_locking* levels = getComponentInParent<level_selection_locking>();
    if (!levels) {
        engine::log::error(describeOwner() + ": no level_selection_locking on it or above it");
        co_return;
    }
    Levels_Unlocked = levels->unlocked_levels;
    const int unlocked = game_data::Instance(world()).levels_unlocked();
    // The list is indexed by the level number itself. Once the unlocked count exceeds one
    // mission's levels, the strip goes to entry 1.
    UnLocked_Level = unlocked > mission_sel_locking::levels_in_mission ? 1 : unlocked;
    const engine::Entity* button = looks::at(*this, "Levels_Unlocked", Levels_Unlocked, UnLocked_Level);
    const engine::RectLayout* buttonLayout = button ? button->getComponent<engine::RectLayout>() : nullptr;
    if (!buttonLayout || !Com1) {
        engine::log::error(describeOwner() + ": the slide needs Com1 and the button's layout");
        co_return;
    }
    // Signed, so the button reaches Com1 from either side.
    const engine::Vec2 gap = Com1->pivotPosition() - buttonLayout->pivotPosition();
    const bool horizontal = Scroll_Type == selectType::HORIZONTAL;
    distance = std::abs(horizontal ? gap.x : gap.y);
    InitalPos = stripPosition();
    // Moving the strip by the gap carries the button with it: Com1 at x 100 and the button at 400
    // give -300, so the strip goes 300 to the left. The other axis keeps its place.
    DestPos = horizontal ? engine::Vec3{InitalPos.x + gap.x, InitalPos.y, 0} : engine::Vec3{InitalPos.x, InitalPos.y + gap.y, 0};
    start = true;
}

// The parameter is counted from the frame number rather than summed, and its last step lands on 1, so
// the strip ends exactly at DestPos whatever `frames` is.
void LevelSelectionScroll::onFrame() {
    if (!start || !panel) return;
    const float t = std::min(time_Fac, 1.0f);
    placeStrip(InitalPos + (DestPos - InitalPos) * t);
    if (t >= 1.0f) {
        start = false;
        return;
    }
    // With 20 frames the parameter runs 0.05, 0.1 and so on to 20/20. A fractional count such as
    // 2.5 gives 0.4, 0.8, then 1.2, which the min above cuts to 1.
    time_Fac = static_cast<float>(++step_) / frames;
}

void LevelSelectionScroll::StartDrag() { start = false; }

void LevelSelectionScroll::onDeactivate() {
    start = false;
    if (saved_ && panel) placeStrip(savedPosition_);
    // Cleared so that a close before the next setUp has measured does not restore an old position.
    saved_ = false;
}

}  // namespace game
