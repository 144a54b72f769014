/*
 * Runs panels that slide, fade or pop along a curve and show the entities in next_obj on the way.
 * CurvePanel drives the run: setUp puts the panel at its start, then onFrame raises incrementStep
 * and hands a curve value to moveBy until the step reaches 1. Subclasses supply setUp, moveBy and
 * timing, and may hook in through beforeRun and afterRun. moveBy closes a fraction of the distance
 * still left, so the path depends on every earlier step. The shared flag once stops next_obj from
 * being shown twice.
 */
#include "game/decor/CurvePanel.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/data/Reflect.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Widgets.h"
#include "engine/world/World.h"

namespace game {

namespace {

// An interface panel stands where its rectangle's pivot is; any other entity where its transform is.
engine::Vec3 placeOf(engine::Entity& e) {
    if (const auto* rect = e.getComponent<engine::RectLayout>()) {
        const engine::Vec2 p = rect->pivotPosition();
        return {p.x, p.y, 0};
    }
    return e.transform().position();
}

// Writes the same point that placeOf reads. A panel drops z, so a slide along z moves only
// entities without a RectLayout.
void place(engine::Entity& e, engine::Vec3 at) {
    if (auto* rect = e.getComponent<engine::RectLayout>())
        rect->setPivotPosition({at.x, at.y});
    else
        e.transform().setPosition(at);
}

// The fraction is not clamped, so a curve value above 1 overshoots. Called on its own result it
// compounds: alpha 0 towards 1 by 0.25 gives 0.25, then 0.4375.
engine::Color towards(engine::Color from, engine::Color to, float fraction) {
    return {from.r + (to.r - from.r) * fraction, from.g + (to.g - from.g) * fraction,
            from.b + (to.b - from.b) * fraction, from.a + (to.a - from.a) * fraction};
}

engine::Color withAlpha(engine::Color c, float alpha) {
    c.a = alpha;
    return c;
}

}  // namespace

// T is the concrete panel type, so each subclass registers these inherited fields under its own
// type.
template <class T>
void CurvePanel::reflectShared(engine::TypeBuilder<T>& t) {
    t.field("curve", &CurvePanel::curve)
        .field("speed", &CurvePanel::speed)
        .field("incrementStep", &CurvePanel::incrementStep)
        .field("QuickSlideOnEnable", &CurvePanel::QuickSlideOnEnable)
        .field("first_time", &CurvePanel::first_time)
        .field("next_obj", &CurvePanel::next_obj)
        .field("once", &CurvePanel::once);
}

// Clearing first_time here hands all later activations to onActivate, so each activation is set up
// once, not twice.
void CurvePanel::onStart() {
    if (!first_time) return;
    first_time = false;
    setUp(true);
}

void CurvePanel::onActivate() {
    // The first activation is set up on the entity's first frame (onStart), later ones at once.
    if (!first_time) setUp(false);
}

void CurvePanel::onFrame() {
    // The order in this method matters: beforeRun can set once and so block a reveal in the same
    // frame, and afterRun comes last so that a panel can switch itself off after its next_obj are
    // shown.
    const Timing& run = timing();
    beforeRun();
    if (run.revealBeforeMove) revealWhenDue();
    // At 1 the run is over and the panel is left alone until setUp puts the step back to 0.
    if (incrementStep < 1) {
        // A panel shown while the game is paused or slowed still finishes, by this step alone at time scale 0.
        if (world().time().timeScale() <= run.pauseThreshold) {
            // This advance is per frame, not per second: a pauseStep of 0.03 takes 34 frames from
            // 0 to pass 1.
            incrementStep += run.pauseStep;
            moveBy(run.pauseMovesByCurve ? curve.evaluate(incrementStep) : incrementStep);
        }
        // The move uses the step before it is raised, so an unpaused run begins with the curve's
        // value at its starting step.
        moveBy(curve.evaluate(incrementStep));
        incrementStep += progressThisFrame(world().time().deltaTime());
    }
    if (!run.revealBeforeMove) revealWhenDue();
    afterRun();
}

void CurvePanel::hideNext() {
    for (const auto& e : next_obj)
        if (e) e->setActive(false);
}

void CurvePanel::revealWhenDue() {
    // incrementStep keeps its value after the run, so once is what prevents a new reveal on each
    // later frame.
    if (once || incrementStep < timing().revealAt) return;
    once = true;
    for (const auto& e : next_obj)
        if (e) e->setActive(true);
}

// --- curveMove ---

void curveMove::reflect(engine::TypeBuilder<curveMove>& t) {
    reflectShared(t);
    t.field("targetToReach", &curveMove::targetToReach).field("quickSlideDistance", &curveMove::quickSlideDistance);
}

void curveMove::onCreate() {
    // NaN marks a target nobody set; the panel's own place then becomes the target. This has to
    // happen before setUp shifts the panel away from it.
    if (std::isnan(targetToReach.x)) targetToReach = placeOf(entity());
}

const CurvePanel::Timing& curveMove::timing() const {
    static const Timing t{0.1f, 0.025f, false, 0.4f, true};
    return t;
}

void curveMove::setUp(bool) {
    once = false;
    hideNext();
    if (!QuickSlideOnEnable) return;
    // The shift starts from where the panel is now: resting at x = 100 with a distance of -300 it
    // starts at -200 and slides back to 100. Without QuickSlideOnEnable neither place nor step is
    // reset.
    place(entity(), placeOf(entity()) + quickSlideDistance);
    incrementStep = 0;
}

void curveMove::moveBy(float fraction) {
    const engine::Vec3 now = placeOf(entity());
    // A fraction of 1 lands on the target; smaller ones only shorten the gap, from 100 to 50 and
    // then 25 with 0.5 twice.
    place(entity(), now + (targetToReach - now) * fraction);
}

// --- curve_fadeout ---

void curve_fadeout::reflect(engine::TypeBuilder<curve_fadeout>& t) {
    reflectShared(t);
    t.field("initial_color", &curve_fadeout::initial_color)
        .field("target_color", &curve_fadeout::target_color)
        .field("this_image", &curve_fadeout::this_image);
}

void curve_fadeout::onCreate() {
    if (!this_image) this_image = getComponent<engine::Image>();
}

const CurvePanel::Timing& curve_fadeout::timing() const {
    static const Timing t{0.1f, 0.03f, false, never, false};
    return t;
}

void curve_fadeout::setUp(bool firstActivation) {
    if (!this_image) {
        engine::log::warning(describeOwner() + ": no image to fade");
        return;
    }
    initial_color = this_image->color;
    // The target differs from the image's present colour only in alpha, so the fade leaves red,
    // green and blue as they were.
    target_color = withAlpha(initial_color, 1.0f);
    if (!QuickSlideOnEnable) return;
    // The first showing starts half visible, later ones fully transparent.
    this_image->color = withAlpha(initial_color, firstActivation ? 0.5f : 0.0f);
    incrementStep = 0;
}

void curve_fadeout::moveBy(float fraction) {
    if (this_image) this_image->color = towards(this_image->color, target_color, fraction);
}

// --- curve_fadeout_image ---

void curve_fadeout_image::reflect(engine::TypeBuilder<curve_fadeout_image>& t) {
    reflectShared(t);
    t.field("initial_color", &curve_fadeout_image::initial_color)
        .field("target_color", &curve_fadeout_image::target_color)
        .field("this_image", &curve_fadeout_image::this_image)
        .field("initial_offset", &curve_fadeout_image::initial_offset)
        .field("final_offset", &curve_fadeout_image::final_offset)
        .field("should_disable", &curve_fadeout_image::should_disable);
}

void curve_fadeout_image::onCreate() {
    if (!this_image) this_image = getComponent<engine::Image>();
}

const CurvePanel::Timing& curve_fadeout_image::timing() const {
    static const Timing t{0.9f, 0.03f, false, 1.0f, false};
    return t;
}

void curve_fadeout_image::setUp(bool firstActivation) {
    // On the first activation next_obj keep the active state they were given; only later ones hide
    // them for a new reveal.
    if (!firstActivation) {
        once = false;
        hideNext();
    }
    if (!this_image) {
        engine::log::warning(describeOwner() + ": no image to fade");
        return;
    }
    initial_color = this_image->color;
    // The end alpha comes from final_offset and the start alpha from initial_offset, so this panel
    // can fade in either direction.
    target_color = withAlpha(initial_color, final_offset);
    if (!QuickSlideOnEnable) return;
    this_image->color = withAlpha(initial_color, initial_offset);
    incrementStep = 0;
}

void curve_fadeout_image::moveBy(float fraction) {
    if (this_image) this_image->color = towards(this_image->color, target_color, fraction);
}

void curve_fadeout_image::afterRun() {
    // With should_disable the panel switches itself off once its fade is complete. Activating it
    // again reruns setUp, which must reset the step for another fade to be seen.
    if (should_disable && incrementStep >= 1) entity().setActive(false);
}

// --- popup_scaling ---

template <class T>
void popup_scaling::reflectPopup(engine::TypeBuilder<T>& t) {
    reflectShared(t);
    t.field("initial_scale_factor", &popup_scaling::initial_scale_factor)
        .field("final_scale_factor", &popup_scaling::final_scale_factor)
        .field("is_sound_depended", &popup_scaling::is_sound_depended)
        .field("hit_sound", &popup_scaling::hit_sound)
        .field("sound_time", &popup_scaling::sound_time)
        .field("sound_end_effect", &popup_scaling::sound_end_effect)
        .field("instantiate_z_pos", &popup_scaling::instantiate_z_pos);
}

void popup_scaling::reflect(engine::TypeBuilder<popup_scaling>& t) { reflectPopup(t); }

const CurvePanel::Timing& popup_scaling::timing() const {
    // Tested before the move with a threshold of 1: the reveal comes the frame after the last move.
    static const Timing t{0.1f, 0.03f, true, 1.0f, true};
    return t;
}

void popup_scaling::setUp(bool) {
    once = false;
    hideNext();
    if (!QuickSlideOnEnable) return;
    transform().setLocalScale(engine::Vec3::one() * initial_scale_factor);
    incrementStep = 0;
    // Sound mode plays the clip at the start and takes its length as the duration of the pop.
    if (is_sound_depended) startSound();
}

void popup_scaling::startSound() {
    auto* source = getComponent<engine::AudioSource>();
    // Without a source or clip, sound_time keeps its earlier value, and progressThisFrame falls
    // back to speed if that is not above 0.
    if (!source || !hit_sound) {
        engine::log::warning(describeOwner() + ": sound mode without an audio source or a hit_sound");
        return;
    }
    source->playOneShot(hit_sound, 1.0f);
    sound_time = hit_sound->length();
}

float popup_scaling::progressThisFrame(float deltaTime) const {
    // A clip of no length cannot time the pop: it runs at speed instead of never ending.
    if (is_sound_depended && sound_time > 0) return deltaTime / sound_time;
    return speed * deltaTime;
}

void popup_scaling::moveBy(float fraction) {
    // Only x is read but all three axes are written, so an uneven scale becomes even on the first
    // move.
    const float now = transform().localScale().x;
    transform().setLocalScale(engine::Vec3::one() * (now + (final_scale_factor - now) * fraction));
}

void popup_scaling::spawnEndEffect(engine::Vec3 at) {
    if (sound_end_effect) world().spawn(sound_end_effect.name, at, engine::Quat::identity());
}

void popup_scaling::beforeRun() {
    // In sound mode, reaching 0.3 plays the clip again and spawns the end effect at the panel's x
    // and y.
    if (!is_sound_depended || once || incrementStep < 0.3f) return;
    if (auto* source = getComponent<engine::AudioSource>(); source && hit_sound) source->playOneShot(hit_sound, 1.0f);
    const engine::Vec3 p = transform().position();
    spawnEndEffect({p.x, p.y, instantiate_z_pos});
    is_sound_depended = false;  // for good: later runs pop silently at speed
}

// --- popup_scaling_disable ---

void popup_scaling_disable::reflect(engine::TypeBuilder<popup_scaling_disable>& t) {
    reflectPopup(t);
    t.field("instantiate_x_pos", &popup_scaling_disable::instantiate_x_pos)
        .field("instantiate_y_pos", &popup_scaling_disable::instantiate_y_pos);
}

const CurvePanel::Timing& popup_scaling_disable::timing() const {
    static const Timing t{0.1f, 0.03f, true, 0.5f, true};
    return t;
}

void popup_scaling_disable::beforeRun() {
    // Here once is the guard, and setUp clears it, so the effect can come again on a later
    // activation. The clip is not played a second time.
    if (!is_sound_depended || once || incrementStep < 0.3f) return;
    // It stays in sound mode; with `once` set the run shows no next_obj.
    once = true;
    spawnEndEffect({instantiate_x_pos, instantiate_y_pos, instantiate_z_pos});
}

}  // namespace game
