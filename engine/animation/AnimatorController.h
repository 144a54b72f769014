#pragma once
// An animation controller as read from content: parameters, layers of states and transitions. Shared by
// every animator that uses it; what changes while it runs lives in the Animator.
//
// In content (animation/NAME.json):
//   {"parameters": [{"name": "JumpUp", "type": "trigger"}, {"name": "isGrounded", "type": "bool", "default": true},
//                   {"name": "MovementSpeed", "type": "float"}],
//    "layers": [{"name": "Base", "default": "Idle",
//      "states": [{"name": "Idle", "length": 1.0, "loop": true, "speed": 1,
//                  "events": [{"time": 0.4, "method": "PlaySFX", "string": "FootStep"}],
//                  "behaviours": [{"type": "StateMachineFunctions", "fields": {...}}]}],
//      "transitions": [{"from": "Idle", "to": "Walk", "conditions": [{"param": "MovementSpeed", "mode": "greater", "threshold": 0.1}]},
//                      {"from": "*", "to": "Hit1", "conditions": [{"param": "Hit1", "mode": "if"}], "canTransitionToSelf": true},
//                      {"from": "Punch1", "to": "Idle", "exitTime": 1.0}]}]}
// An event's argument is one of "bool", "int", "float" or "string" (or none); its time is in seconds
// into the state's clip. A state may pose the entities under the animator with "tracks":
//   [{"path": "ArmFront", "property": "rotation", "keys": [[0, [0, 0, 0]], [0.4, [40, 0, 0]]]}]
// keys are [seconds, [x, y, z]] (Euler degrees for rotations, local units for positions, factors of the
// resting size for "scale", which is how an interface entity grows or shrinks its rectangle), joined
// linearly and played along with the clip; entities that the playing states leave alone rest. Condition modes: "if", "ifNot" (bools and triggers), "greater", "less" (floats).
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/animation/StateBehaviour.h"
#include "engine/core/Name.h"
#include "engine/math/Vec.h"
#include "engine/message/MessageArg.h"

namespace engine {

class ReadContext;
class Resources;

enum class ParamKind { Trigger, Bool, Float };

struct AnimatorParam {
    Name name;
    ParamKind kind = ParamKind::Bool;
    float defaultValue = 0;  // bools and triggers: 0 or 1
};

struct AnimationEvent {
    float time = 0;  // seconds into the clip
    Name method;
    MessageArg arg;
};

struct PoseTrack {
    std::string path;  // below the animator's entity
    int slot = 0;  // the path's index among the controller's distinct track paths
    enum class Property { Rotation, Position, Scale } property = Property::Rotation;
    std::vector<std::pair<float, Vec3>> keys;  // by time

    Vec3 sample(float seconds) const;
};

struct AnimatorState {
    Name name;
    float length = 1;  // seconds
    bool loop = false;
    float speed = 1;
    std::vector<AnimationEvent> events;  // sorted by time
    std::vector<PoseTrack> tracks;
    std::vector<std::unique_ptr<StateBehaviour>> behaviours;  // prototypes, copied for each animator
};

struct AnimatorCondition {
    enum class Mode { If, IfNot, Greater, Less } mode = Mode::If;
    int param = 0;
    float threshold = 0;
};

struct AnimatorTransition {
    int from = -1;  // -1: from any state
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    std::optional<float> exitTime;  // normalised time after which it may fire
    bool canTransitionToSelf = true;
};

struct AnimatorLayer {
    Name name;
    int defaultState = 0;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;  // from any state first, then in file order
};

class AnimatorController {
public:
    // Reads a controller; throws ContentError naming the file and the JSON path.
    static std::shared_ptr<const AnimatorController> read(const nlohmann::json& doc, const std::string& file);
    // The resource store's controller of that name, read once and kept there; nullptr with `error` set
    // (file, JSON path and what is wrong) when it is missing or malformed.
    static std::shared_ptr<const AnimatorController> load(Resources& resources, std::string_view name, std::string& error);

    const std::vector<AnimatorParam>& params() const { return params_; }
    const std::vector<AnimatorLayer>& layers() const { return layers_; }
    int paramIndex(Name name) const;  // -1 when there is none
    int stateIndex(int layer, Name name) const;
    // Every path some track poses, once each, in the order first met; a track's slot indexes it.
    const std::vector<std::string>& trackPaths() const { return trackPaths_; }

private:
    void readLayer(const nlohmann::json& l, int layerIndex, ReadContext& ctx);
    AnimatorCondition readCondition(const nlohmann::json& cj, ReadContext& ctx) const;

    std::vector<AnimatorParam> params_;
    std::unordered_map<Name, int> paramIndex_;
    std::vector<AnimatorLayer> layers_;
    std::vector<std::string> trackPaths_;
};

}  // namespace engine
