/*
 * Plays a controller's states on one entity. Activation copies the parameter defaults and clones
 * the behaviours, and each advance then takes the layers in order: move the clip time, fire the
 * events crossed, update the behaviours, take at most one transition. Once the layers are done,
 * the tracks of the current states are laid over the rest pose of the entities they name. Events
 * and behaviours run outside code that may call play or switch the component off, so the active
 * flag and current state are checked again after such calls.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/StateBehaviour.h"
#include "engine/core/Log.h"
#include "engine/data/Reflect.h"
#include "engine/data/Resources.h"
#include "engine/object/Entity.h"

namespace engine {

template <>
struct Codec<AnimatorControllerRef> {
    // An empty name is accepted and means no controller. Without a resource store in the context
    // the name is taken unchecked.
    static void read(AnimatorControllerRef& out, const Json& j, ReadContext& ctx) {
        Codec<std::string>::read(out.name, j, ctx);
        if (out.name.empty() || !ctx.resources()) return;
        if (!ctx.resources()->hasController(out.name)) ctx.fail("no animation controller named '" + out.name + "'");
        // A broken controller is the referring content's error: a unit that cannot animate is not built.
        std::string error;
        if (!AnimatorController::load(*ctx.resources(), out.name, error)) ctx.fail(error);
    }
};

void Animator::reflect(TypeBuilder<Animator>& t) {
    t.field("controller", &Animator::controller).field("speed", &Animator::speed);
}

// Every layer starts with state -1, so default states are entered by the first advance and not
// here. Parameters are floats in the controller's order, which lets a parameter index serve both
// lists.
void Animator::onActivate() {
    data_ = controller.name.empty() ? nullptr : AnimationSystem::of(world()).controller(controller.name);
    params_.clear();
    layers_.clear();
    if (data_) {
        for (const AnimatorParam& p : data_->params()) params_.push_back(p.defaultValue);
        layers_.resize(data_->layers().size());
        for (std::size_t l = 0; l < layers_.size(); ++l)
            for (const AnimatorState& s : data_->layers()[l].states) {
                auto& copies = layers_[l].behaviours.emplace_back();
                // The controller is shared between animators, so each one clones the behaviours to
                // keep their state apart.
                for (const auto& b : s.behaviours) copies.push_back(b->clone());
            }
        fitPosed();
    }
    // An animator without a controller is added too; its advance returns at once.
    AnimationSystem::of(world()).add(*this);
}

void Animator::onDeactivate() { AnimationSystem::of(world()).remove(*this); }

// Gives the index only when both name and kind match, otherwise -1 with a warning, or silently
// when there is no controller. Setters then do nothing, and getters answer false or 0.
int Animator::param(Name name, ParamKind kind) const {
    if (!data_) return -1;
    const int i = data_->paramIndex(name);
    if (i < 0 || data_->params()[static_cast<std::size_t>(i)].kind != kind) {
        log::warning("animator on '" + entity().name() + "' has no " +
                     (kind == ParamKind::Trigger ? "trigger" : kind == ParamKind::Bool ? "bool" : "float") + " '" +
                     name.str() + "'");
        return -1;
    }
    return i;
}

void Animator::setTrigger(Name name) {
    if (int i = param(name, ParamKind::Trigger); i >= 0) params_[static_cast<std::size_t>(i)] = 1;
}

void Animator::resetTrigger(Name name) {
    if (int i = param(name, ParamKind::Trigger); i >= 0) params_[static_cast<std::size_t>(i)] = 0;
}

void Animator::setBool(Name name, bool value) {
    if (int i = param(name, ParamKind::Bool); i >= 0) params_[static_cast<std::size_t>(i)] = value ? 1.0f : 0.0f;
}

bool Animator::getBool(Name name) const {
    const int i = param(name, ParamKind::Bool);
    return i >= 0 && params_[static_cast<std::size_t>(i)] != 0;
}

void Animator::setFloat(Name name, float value) {
    if (int i = param(name, ParamKind::Float); i >= 0) params_[static_cast<std::size_t>(i)] = value;
}

float Animator::getFloat(Name name) const {
    const int i = param(name, ParamKind::Float);
    return i >= 0 ? params_[static_cast<std::size_t>(i)] : 0.0f;
}

bool Animator::hasParameter(Name name) const { return data_ && data_->paramIndex(name) >= 0; }

int Animator::layerCount() const { return static_cast<int>(layers_.size()); }

Name Animator::currentState(int layer) const {
    if (layer < 0 || layer >= layerCount() || layers_[static_cast<std::size_t>(layer)].state < 0) return {};
    const LayerRun& run = layers_[static_cast<std::size_t>(layer)];
    return data_->layers()[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(run.state)].name;
}

float Animator::normalizedTime(int layer) const {
    if (layer < 0 || layer >= layerCount() || layers_[static_cast<std::size_t>(layer)].state < 0) return 0;
    const LayerRun& run = layers_[static_cast<std::size_t>(layer)];
    // Time is not wrapped at the end of a loop: 5 s into a 2 s clip gives 2.5. The loader refuses
    // lengths of 0 or less, so the division holds.
    return run.time / data_->layers()[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(run.state)].length;
}

// Playing the state already current restarts it, with its exit and enter callbacks. The lookup
// also rejects a layer out of range, so exit and enter can index without checking.
void Animator::play(Name state, int layer) {
    if (!data_) return;
    const int index = data_->stateIndex(layer, state);
    if (index < 0) {
        log::warning("animator on '" + entity().name() + "' has no state '" + state.str() + "'");
        return;
    }
    exit(layer);
    enter(layer, index);
}

// The run is set up before the callbacks, so a behaviour asking for the current state in
// onStateEnter sees the new one at time 0.
void Animator::enter(int layer, int state) {
    LayerRun& run = layers_[static_cast<std::size_t>(layer)];
    run.state = state;
    run.time = 0;
    run.fresh = true;
    for (auto& b : run.behaviours[static_cast<std::size_t>(state)]) b->onStateEnter(*this, layer);
}

// Leaves run.state as it is: during onStateExit the old state is still current, and enter replaces
// it. Does nothing for a layer that has not entered a state yet.
void Animator::exit(int layer) {
    LayerRun& run = layers_[static_cast<std::size_t>(layer)];
    if (run.state < 0) return;
    const int state = run.state;
    for (auto& b : run.behaviours[static_cast<std::size_t>(state)]) b->onStateExit(*this, layer);
}

// Fires the events in the span after from, up to and including to, so one lying on a frame
// boundary fires once. With a looping 1 s clip and an event at 0.25, going from 0.9 to 2.3 visits
// loops 0 to 2: 0.25 is already past, while 1.25 and 2.25 fire. A clip that does not loop has loop
// 0 only, so nothing fires again once its time runs past the end.
void Animator::fireEvents(int layer, float from, float to) {
    const LayerRun& run = layers_[static_cast<std::size_t>(layer)];
    const AnimatorState& state = data_->layers()[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(run.state)];
    // Both are copied before any event goes out, because a handler may call play and change the
    // run. A fresh state also takes events exactly at from, or one at time 0 would be missed.
    const bool fromStart = run.fresh;
    const int stateIndex = run.state;
    // A looping clip fires each event once per loop it crosses.
    const float len = state.length;
    const long firstLoop = state.loop ? static_cast<long>(std::floor(from / len)) : 0;
    const long lastLoop = state.loop ? static_cast<long>(std::floor(to / len)) : 0;
    for (long loop = firstLoop; loop <= lastLoop; ++loop)
        for (const AnimationEvent& e : state.events) {
            const float at = static_cast<float>(loop) * len + e.time;
            const bool after = at > from || (fromStart && at >= from);
            if (!after || at > to) continue;
            entity().sendMessage(e.method, e.arg, Receiver::Required);
            // An event may switch the animator off or move it to another state.
            if (!isActiveAndEnabled() || layers_[static_cast<std::size_t>(layer)].state != stateIndex) return;
        }
}

// A negative from means any state, and only such transitions look at canTransitionToSelf. The exit
// time counts in clip lengths, so 1.5 on a 2 s clip is reached at 3 s. All conditions must hold,
// and an empty list passes.
bool Animator::ready(const AnimatorTransition& t, const LayerRun& run, const AnimatorState& state) const {
    if (t.from >= 0 && t.from != run.state) return false;
    if (t.from < 0 && t.to == run.state && !t.canTransitionToSelf) return false;
    if (t.exitTime && run.time / state.length < *t.exitTime) return false;
    for (const AnimatorCondition& c : t.conditions) {
        const float v = params_[static_cast<std::size_t>(c.param)];
        const bool ok = c.mode == AnimatorCondition::Mode::If      ? v != 0
                        : c.mode == AnimatorCondition::Mode::IfNot ? v == 0
                        : c.mode == AnimatorCondition::Mode::Greater ? v > c.threshold
                                                                      : v < c.threshold;
        if (!ok) return false;
    }
    return true;
}

void Animator::advance(float deltaTime) {
    if (!data_) return;
    for (int l = 0; l < layerCount(); ++l) {
        const AnimatorLayer& layer = data_->layers()[static_cast<std::size_t>(l)];
        // On the first update the default state is entered and then advanced by this same frame's
        // time.
        if (layers_[static_cast<std::size_t>(l)].state < 0) enter(l, layer.defaultState);
        LayerRun& run = layers_[static_cast<std::size_t>(l)];
        const int stateIndex = run.state;
        const AnimatorState& state = layer.states[static_cast<std::size_t>(stateIndex)];
        const float from = run.time;
        // The two speeds multiply: 0.02 s at state speed 1.5 and animator speed 2 moves the clip
        // 0.06 s. The time of a clip that does not loop keeps growing past its length, which exit
        // times above 1 depend on.
        run.time += deltaTime * state.speed * speed;
        fireEvents(l, from, run.time);
        // Once switched off, the remaining layers and the pose are left alone for this frame.
        if (!isActiveAndEnabled()) return;
        if (layers_[static_cast<std::size_t>(l)].state != stateIndex) continue;  // an event played another state
        run.fresh = false;
        for (auto& b : run.behaviours[static_cast<std::size_t>(stateIndex)]) b->onStateUpdate(*this, l);
        if (!isActiveAndEnabled()) return;
        for (const AnimatorTransition& t : layer.transitions) {
            if (!ready(t, layers_[static_cast<std::size_t>(l)], state)) continue;
            // Triggers are cleared before the exit and enter callbacks, so one set again by a
            // behaviour survives. Parameters are shared by all layers, so a trigger used by layer
            // 0 is already gone when layer 1 is tested.
            for (const AnimatorCondition& c : t.conditions)
                if (data_->params()[static_cast<std::size_t>(c.param)].kind == ParamKind::Trigger)
                    params_[static_cast<std::size_t>(c.param)] = 0;  // the transition consumes its triggers
            exit(l);
            enter(l, t.to);
            // The first ready transition wins and the new state waits for the next frame to
            // advance, so a chain of ready transitions moves one state per frame.
            break;
        }
        if (!isActiveAndEnabled()) return;
    }
    applyPose();
}

void Animator::fitPosed() {
    // Reactivation with the same controller keeps the recorded rest poses. Seeking the entities
    // anew would record their animated transforms as rest, and the offsets would pile up.
    if (posedFor_ == data_.get()) return;
    for (Posed& p : posed_)
        if (p.entity) {
            p.entity->transform().setLocalPosition(p.restPosition);
            p.entity->transform().setLocalRotation(p.restRotation);
            p.entity->transform().setLocalScale(p.restScale);
        }
    posed_.assign(data_->trackPaths().size(), {});
    posedFor_ = data_.get();
    posedAny_ = false;
}

// The search for a path runs once per fit, found or not, so a missing entity warns once and not
// every frame. The rest pose is recorded here, before the caller writes to the transform.
Animator::Posed* Animator::posed(const PoseTrack& track) {
    Posed& p = posed_[static_cast<std::size_t>(track.slot)];
    if (p.sought) return p.entity ? &p : nullptr;
    p.sought = true;
    posedAny_ = true;
    Entity* e = entity().findChild(track.path);
    if (!e) {
        log::warning("animation track '" + track.path + "' finds nothing under '" + entity().name() + "'");
        return nullptr;
    }
    p.entity = e;
    p.restPosition = e->transform().localPosition();
    p.restRotation = e->transform().localRotation();
    p.restScale = e->transform().localScale();
    return &p;
}

// Layers are applied in order and each track starts from rest, so when two layers drive the same
// property of one entity, the later layer replaces the earlier one and does not add to it.
void Animator::applyPose() {
    bool tracked = false;
    for (int l = 0; l < layerCount(); ++l) {
        const int state = layers_[static_cast<std::size_t>(l)].state;
        if (state >= 0) tracked = tracked || !data_->layers()[static_cast<std::size_t>(l)].states[static_cast<std::size_t>(state)].tracks.empty();
    }
    if (!tracked && !posedAny_) return;  // nothing was ever posed: leave the transforms be
    // Tracks pose from rest, so what they set needs no trip back to rest first; the rest goes back after.
    const std::uint64_t pose = ++poses_;
    for (int l = 0; l < layerCount(); ++l) {
        const LayerRun& run = layers_[static_cast<std::size_t>(l)];
        if (run.state < 0) continue;
        const AnimatorState& state = data_->layers()[static_cast<std::size_t>(l)].states[static_cast<std::size_t>(run.state)];
        // A looping 1 s clip at 2.3 s is sampled at about 0.3 s; one that does not loop holds its
        // end.
        const float t = state.loop ? std::fmod(run.time, state.length) : std::min(run.time, state.length);
        for (const PoseTrack& track : state.tracks) {
            Posed* p = posed(track);
            if (!p) continue;
            Transform& tr = p->entity->transform();
            const Vec3 v = track.sample(t);
            switch (track.property) {
                case PoseTrack::Property::Rotation:
                    // Track values are offsets from rest: a position key of (0, 1, 0) on a rest of
                    // (2, 0, 0) gives (2, 1, 0).
                    tr.setLocalRotation(p->restRotation * Quat::euler(v));
                    p->rotationPose = pose;
                    break;
                case PoseTrack::Property::Position:
                    tr.setLocalPosition(p->restPosition + v);
                    p->positionPose = pose;
                    break;
                case PoseTrack::Property::Scale:
                    tr.setLocalScale(Vec3::scale(p->restScale, v));
                    p->scalePose = pose;
                    break;
            }
        }
    }
    // A stamp older than this pose means no current track drives that property. If rotation was
    // last set in pose 6 and this is pose 7, rotation returns to rest while a position stamped 7
    // stays.
    for (Posed& p : posed_) {
        if (!p.entity) continue;
        if (p.positionPose != pose) p.entity->transform().setLocalPosition(p.restPosition);
        if (p.rotationPose != pose) p.entity->transform().setLocalRotation(p.restRotation);
        if (p.scalePose != pose) p.entity->transform().setLocalScale(p.restScale);
    }
}

}  // namespace engine
