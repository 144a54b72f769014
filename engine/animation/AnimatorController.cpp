/*
 * Turns a controller's JSON into the parameters, layers, states and transitions that animators
 * play from. The work runs top down, and the order counts: parameters come before layers because
 * conditions look them up, and a layer's states before its transitions because those name them.
 * Names become indices along the way, so playback needs no name lookups for transitions or
 * conditions. An At object marks the place being read for the error text, and the readers rely on
 * ctx.fail not returning. Only load catches the resulting ContentError, handing it back as text.
 */
#include "engine/animation/AnimatorController.h"

#include <algorithm>
#include <initializer_list>

#include "engine/animation/BehaviourRegistry.h"
#include "engine/data/Codec.h"
#include "engine/data/Resources.h"

namespace engine {

namespace {
using At = ReadContext::At;

// Refuses keys outside the list, so a misspelt optional key is an error and not a silently used
// fallback. The object check comes first because the loop needs keys to walk.
void onlyKeys(const Json& j, std::initializer_list<std::string_view> keys, ReadContext& ctx, const char* what) {
    if (!j.is_object()) ctx.fail(std::string("expected ") + what + " object, got " + jsonKindName(j));
    for (auto it = j.begin(); it != j.end(); ++it)
        if (std::find(keys.begin(), keys.end(), it.key()) == keys.end()) {
            At at(ctx, it.key());
            ctx.fail(std::string(what) + " has no key '" + it.key() + "'");
        }
}

// The fallback stands in only for an absent key. A key that is present goes through the codec, so
// a bad value is reported there.
template <class T>
T get(const Json& j, const char* key, ReadContext& ctx, T fallback) {
    if (!j.contains(key)) return fallback;
    At at(ctx, key);
    T v = fallback;
    Codec<T>::read(v, j[key], ctx);
    return v;
}

template <class T>
T need(const Json& j, const char* key, ReadContext& ctx, const char* what) {
    if (!j.contains(key)) ctx.fail(std::string(what) + " needs \"" + key + "\"");
    return get<T>(j, key, ctx, T{});
}

// An absent key counts as an empty array. That array is static because the function returns a
// reference, which would dangle with a local one.
const Json& array(const Json& j, const char* key, ReadContext& ctx) {
    static const Json empty = Json::array();
    if (!j.contains(key)) return empty;
    if (!j[key].is_array()) {
        At at(ctx, key);
        ctx.fail("expected an array");
    }
    return j[key];
}

// The argument's type is chosen by the key's name. With both "int" and "float" present, "int" is
// read first and "float" then raises found to 2 and fails. With none of the four, the argument
// stays as MessageArg builds it.
MessageArg eventArg(const Json& e, ReadContext& ctx) {
    const char* kinds[] = {"bool", "int", "float", "string"};
    int found = 0;
    MessageArg arg;
    for (const char* k : kinds) {
        if (!e.contains(k)) continue;
        if (++found > 1) ctx.fail("an event carries one argument at most");
        if (k == std::string_view("bool")) arg = get<bool>(e, k, ctx, false);
        if (k == std::string_view("int")) arg = get<int>(e, k, ctx, 0);
        if (k == std::string_view("float")) arg = get<float>(e, k, ctx, 0.0f);
        if (k == std::string_view("string")) arg = get<std::string>(e, k, ctx, "");
    }
    return arg;
}
}  // namespace

// The index is the place in params_, and animators use it for their own values as well.
int AnimatorController::paramIndex(Name name) const {
    auto it = paramIndex_.find(name);
    return it == paramIndex_.end() ? -1 : it->second;
}

// Gives the first state of that name, which the duplicate check in readLayer depends on, and -1
// for an unknown name or a layer out of range.
int AnimatorController::stateIndex(int layer, Name name) const {
    if (layer < 0 || static_cast<std::size_t>(layer) >= layers_.size()) return -1;
    const auto& states = layers_[static_cast<std::size_t>(layer)].states;
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

namespace {

// Reads each element of the array under `key` (none when absent) with the context inside it; the array
// itself is checked first, so its own errors point at the key.
template <class F>
void eachElement(const Json& j, const char* key, ReadContext& ctx, F&& read) {
    const Json& items = array(j, key, ctx);
    At at(ctx, key);
    for (std::size_t i = 0; i < items.size(); ++i) {
        At item(ctx, i);
        read(items[i], i);
    }
}

// The type is settled before the default because it decides how the default is decoded. A bool is
// stored as 1 or 0, so all kinds can share one list of floats.
AnimatorParam readParameter(const Json& p, ReadContext& ctx) {
    onlyKeys(p, {"name", "type", "default"}, ctx, "a parameter");
    AnimatorParam param;
    param.name = Name(need<std::string>(p, "name", ctx, "a parameter"));
    const auto type = need<std::string>(p, "type", ctx, "a parameter");
    if (type == "trigger") {
        param.kind = ParamKind::Trigger;
    } else if (type == "bool") {
        param.kind = ParamKind::Bool;
        param.defaultValue = get<bool>(p, "default", ctx, false) ? 1.0f : 0.0f;
    } else if (type == "float") {
        param.kind = ParamKind::Float;
        param.defaultValue = get<float>(p, "default", ctx, 0.0f);
    } else {
        At k(ctx, "type");
        ctx.fail("a parameter is a \"trigger\", \"bool\" or \"float\", not \"" + type + "\"");
    }
    if (param.kind == ParamKind::Trigger && p.contains("default")) ctx.fail("a trigger has no default");
    return param;
}

AnimationEvent readEvent(const Json& e, float clipLength, ReadContext& ctx) {
    onlyKeys(e, {"time", "method", "bool", "int", "float", "string"}, ctx, "an event");
    AnimationEvent ev;
    ev.time = get<float>(e, "time", ctx, 0.0f);
    // Both ends are allowed, so an event may sit at 0 or exactly at the clip's end.
    if (ev.time < 0 || ev.time > clipLength) {
        At k(ctx, "time");
        ctx.fail("an event's time must lie within the clip (0 to " + std::to_string(clipLength) + " s)");
    }
    ev.method = Name(need<std::string>(e, "method", ctx, "an event"));
    ev.arg = eventArg(e, ctx);
    return ev;
}

PoseTrack readTrack(const Json& tj, ReadContext& ctx) {
    onlyKeys(tj, {"path", "property", "keys"}, ctx, "a track");
    PoseTrack track;
    track.path = need<std::string>(tj, "path", ctx, "a track");
    const auto property = get<std::string>(tj, "property", ctx, "rotation");
    static const std::pair<const char*, PoseTrack::Property> properties[] = {
        {"rotation", PoseTrack::Property::Rotation}, {"position", PoseTrack::Property::Position}, {"scale", PoseTrack::Property::Scale}};
    const auto known = std::find_if(std::begin(properties), std::end(properties), [&](const auto& p) { return property == p.first; });
    if (known == std::end(properties)) {
        At k(ctx, "property");
        ctx.fail("a track's property is \"rotation\", \"position\" or \"scale\", not \"" + property + "\"");
    }
    track.property = known->second;
    eachElement(tj, "keys", ctx, [&](const Json& kj, std::size_t) {
        if (!kj.is_array() || kj.size() != 2) ctx.fail("a key is [seconds, [x, y, z]]");
        float t = 0;
        Vec3 v;
        Codec<float>::read(t, kj[0], ctx);
        Codec<Vec3>::read(v, kj[1], ctx);
        // Equal times are allowed and make a jump. With keys at 0, 1 and 1 s, sampling just before
        // 1 s blends towards the second key, and at 1 s gives the third.
        if (!track.keys.empty() && t < track.keys.back().first) ctx.fail("keys must come in time order");
        track.keys.emplace_back(t, v);
    });
    // PoseTrack::sample reads the first and last key without checking, so an empty track must not
    // get through.
    if (track.keys.empty()) {
        At k(ctx, "keys");
        ctx.fail("a track needs at least one key");
    }
    return track;
}

// Builds the pattern instance held by the state, filled in through the registered type's field
// table. Animators run clones of it, so these field values are where each clone starts.
std::unique_ptr<StateBehaviour> readBehaviour(const Json& b, ReadContext& ctx) {
    onlyKeys(b, {"type", "fields"}, ctx, "a behaviour");
    const auto type = need<std::string>(b, "type", ctx, "a behaviour");
    const StateBehaviourType* info = findStateBehaviour(type);
    if (!info) {
        At k(ctx, "type");
        ctx.fail("unknown state behaviour '" + type + "'");
    }
    auto behaviour = info->create();
    if (b.contains("fields")) {
        At k(ctx, "fields");
        readFields(*info->fields, behaviour.get(), b["fields"], ctx);
    }
    return behaviour;
}

// The length must be read before the events, whose times are checked against it.
void readStateBody(const Json& s, AnimatorState& state, ReadContext& ctx) {
    state.length = get<float>(s, "length", ctx, 1.0f);
    // Written as a negation so that NaN is refused along with 0 and negative lengths. Playback
    // divides by the length to find loops and normalized time.
    if (!(state.length > 0)) {
        At k(ctx, "length");
        ctx.fail("a state's clip length must be more than 0 s");
    }
    state.loop = get<bool>(s, "loop", ctx, false);
    state.speed = get<float>(s, "speed", ctx, 1.0f);
    eachElement(s, "events", ctx, [&](const Json& e, std::size_t) { state.events.push_back(readEvent(e, state.length, ctx)); });
    // Playback sends events in list order, so they are put in time order here. The stable sort
    // keeps events of equal time in the order the content gives them.
    std::stable_sort(state.events.begin(), state.events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    eachElement(s, "tracks", ctx, [&](const Json& t, std::size_t) { state.tracks.push_back(readTrack(t, ctx)); });
    eachElement(s, "behaviours", ctx, [&](const Json& b, std::size_t) { state.behaviours.push_back(readBehaviour(b, ctx)); });
}

}  // namespace

// Needs params_ to be complete. Without a "mode", a float parameter is compared with "greater" and
// the other kinds use "if".
AnimatorCondition AnimatorController::readCondition(const Json& cj, ReadContext& ctx) const {
    onlyKeys(cj, {"param", "mode", "threshold"}, ctx, "a condition");
    AnimatorCondition cond;
    const auto param = need<std::string>(cj, "param", ctx, "a condition");
    cond.param = paramIndex(Name(param));
    if (cond.param < 0) {
        At k(ctx, "param");
        ctx.fail("no parameter '" + param + "'");
    }
    const ParamKind kind = params_[static_cast<std::size_t>(cond.param)].kind;
    const auto mode = get<std::string>(cj, "mode", ctx, kind == ParamKind::Float ? "greater" : "if");
    if (mode == "if") cond.mode = AnimatorCondition::Mode::If;
    else if (mode == "ifNot") cond.mode = AnimatorCondition::Mode::IfNot;
    else if (mode == "greater") cond.mode = AnimatorCondition::Mode::Greater;
    else if (mode == "less") cond.mode = AnimatorCondition::Mode::Less;
    else {
        At k(ctx, "mode");
        ctx.fail("a condition's mode is \"if\", \"ifNot\", \"greater\" or \"less\", not \"" + mode + "\"");
    }
    const bool numeric = cond.mode == AnimatorCondition::Mode::Greater || cond.mode == AnimatorCondition::Mode::Less;
    // Greater and less go with floats alone, and a trigger takes only "if". So "less" on a bool
    // fails the first test, since numeric is true and the kind is not Float, and "ifNot" on a
    // trigger passes the first but fails the second.
    if (numeric != (kind == ParamKind::Float) || (kind == ParamKind::Trigger && cond.mode != AnimatorCondition::Mode::If)) {
        At k(ctx, "mode");
        ctx.fail("mode \"" + mode + "\" does not fit the parameter '" + param + "'");
    }
    // Read in every mode, though only greater and less compare against it.
    cond.threshold = get<float>(cj, "threshold", ctx, 0.0f);
    return cond;
}

void AnimatorController::readLayer(const Json& l, int layerIndex, ReadContext& ctx) {
    onlyKeys(l, {"name", "default", "states", "transitions"}, ctx, "a layer");
    // The layer joins layers_ before it is filled because stateIndex searches there. The reference
    // holds as long as nothing adds another layer before this function ends.
    AnimatorLayer& layer = layers_.emplace_back();
    layer.name = Name(get<std::string>(l, "name", ctx, "Base Layer"));
    if (array(l, "states", ctx).empty()) {
        At k(ctx, "states");
        ctx.fail("a layer needs at least one state");
    }
    eachElement(l, "states", ctx, [&](const Json& s, std::size_t si) {
        onlyKeys(s, {"name", "length", "loop", "speed", "events", "tracks", "behaviours"}, ctx, "a state");
        AnimatorState& state = layer.states.emplace_back();
        state.name = Name(need<std::string>(s, "name", ctx, "a state"));
        // The state is already in the list, so a unique name finds its own index. If state 2
        // repeats the name of state 0, the lookup gives 0 and the mismatch shows the duplicate.
        if (stateIndex(layerIndex, state.name) != static_cast<int>(si)) {
            At k(ctx, "name");
            ctx.fail("two states of this layer are named '" + state.name.str() + "'");
        }
        readStateBody(s, state, ctx);
    });
    auto stateNamed = [&](const std::string& name, const char* key) {
        const int index = stateIndex(layerIndex, Name(name));
        if (index < 0) {
            At k(ctx, key);
            ctx.fail("no state '" + name + "' in this layer");
        }
        return index;
    };
    // Resolved only now because the states must exist first. Without the key, defaultState keeps
    // the value AnimatorLayer starts with.
    if (l.contains("default")) layer.defaultState = stateNamed(get<std::string>(l, "default", ctx, ""), "default");
    std::vector<AnimatorTransition> fromAny, fromState;
    eachElement(l, "transitions", ctx, [&](const Json& t, std::size_t) {
        onlyKeys(t, {"from", "to", "conditions", "exitTime", "canTransitionToSelf"}, ctx, "a transition");
        AnimatorTransition tr;
        const auto from = need<std::string>(t, "from", ctx, "a transition");
        // The star stands for any state and is stored as -1, which AnimatorController keeps apart
        // from real indices of 0 and up.
        tr.from = from == "*" ? -1 : stateNamed(from, "from");
        tr.to = stateNamed(need<std::string>(t, "to", ctx, "a transition"), "to");
        // Measured in clip lengths and not in seconds: 0.5 on a 2 s clip is reached after 1 s.
        // Left unset when absent, so the transition does not wait.
        if (t.contains("exitTime")) tr.exitTime = get<float>(t, "exitTime", ctx, 1.0f);
        if (tr.from < 0 && tr.exitTime) ctx.fail("a transition from any state cannot wait for an exit time");
        tr.canTransitionToSelf = get<bool>(t, "canTransitionToSelf", ctx, true);
        eachElement(t, "conditions", ctx, [&](const Json& cj, std::size_t) { tr.conditions.push_back(readCondition(cj, ctx)); });
        // With neither, the transition would be ready on every update in which its from state
        // matched.
        if (tr.conditions.empty() && !tr.exitTime) ctx.fail("a transition needs a condition or an exit time");
        (tr.from < 0 ? fromAny : fromState).push_back(std::move(tr));
    });
    // Transitions from any state take precedence over those of the current state.
    layer.transitions = std::move(fromAny);
    // Within each group the content's order is kept, and it matters because an animator takes the
    // first transition that is ready.
    for (auto& t : fromState) layer.transitions.push_back(std::move(t));
}

// Throws ContentError through the context on bad content, so callers other than load must catch
// it. The context has no resource store.
std::shared_ptr<const AnimatorController> AnimatorController::read(const Json& doc, const std::string& file) {
    auto c = std::make_shared<AnimatorController>();
    ReadContext ctx(file, nullptr);
    onlyKeys(doc, {"parameters", "layers"}, ctx, "a controller");
    eachElement(doc, "parameters", ctx, [&](const Json& p, std::size_t) {
        const AnimatorParam param = readParameter(p, ctx);
        // The index is the list's size before the push below, so the map and the list stay in
        // step. A failed emplace means the name is already taken.
        if (!c->paramIndex_.emplace(param.name, static_cast<int>(c->params_.size())).second) {
            At k(ctx, "name");
            ctx.fail("two parameters are named '" + param.name.str() + "'");
        }
        c->params_.push_back(param);
    });
    if (array(doc, "layers", ctx).empty()) {
        At k(ctx, "layers");
        ctx.fail("a controller needs at least one layer");
    }
    eachElement(doc, "layers", ctx, [&](const Json& l, std::size_t li) { c->readLayer(l, static_cast<int>(li), ctx); });
    // Animators find a track's entity by its slot, so a playing state compares no paths.
    for (AnimatorLayer& layer : c->layers_)
        for (AnimatorState& state : layer.states)
            for (PoseTrack& track : state.tracks) {
                // Tracks with the same path share a slot across states and layers, and so one rest
                // pose in each animator. Paths arm, leg, arm get slots 0, 1, 0. An unknown path
                // takes the list's current size, worked out before push_back, which may invalidate
                // the iterator.
                const auto known = std::find(c->trackPaths_.begin(), c->trackPaths_.end(), track.path);
                track.slot = static_cast<int>(known - c->trackPaths_.begin());
                if (known == c->trackPaths_.end()) c->trackPaths_.push_back(track.path);
            }
    return c;
}

// Holds the first value before the first key and the last from the final key on, and blends
// linearly between. With keys at 0 and 2 s, 0.5 s lies a quarter of the way. The segment chosen
// has t0 <= seconds < t1, so t1 - t0 is not zero even when keys share a time.
Vec3 PoseTrack::sample(float seconds) const {
    if (seconds <= keys.front().first) return keys.front().second;
    for (std::size_t i = 1; i < keys.size(); ++i)
        if (seconds < keys[i].first) {
            const auto& [t0, v0] = keys[i - 1];
            const auto& [t1, v1] = keys[i];
            return Vec3::lerp(v0, v1, (seconds - t0) / (t1 - t0));
        }
    return keys.back().second;
}

// Sets error only when it fails. Failures are not cached here, so each further call for a broken
// controller reads it again.
std::shared_ptr<const AnimatorController> AnimatorController::load(Resources& resources, std::string_view name,
                                                                   std::string& error) {
    if (auto kept = resources.cached<AnimatorController>(name)) return kept;
    try {
        std::string file;
        // Both calls take file by reference, so read sees whatever controllerJson writes there,
        // whichever argument is evaluated first.
        auto controller = read(resources.controllerJson(name, file), file);
        resources.cache<AnimatorController>(name, controller);
        return controller;
    } catch (const ContentError& e) {
        error = e.what();
        return nullptr;
    }
}

}  // namespace engine
