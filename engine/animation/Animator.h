#pragma once
// Runs an animation controller on its entity: parameters, the current state of each layer, transitions,
// state behaviours, and animation events delivered by name to the entity's components. Advanced by the
// animation system once per frame on scaled time; switching the component off and on starts it afresh.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"
#include "engine/object/Component.h"
#include "engine/core/Handle.h"

namespace engine {

class StateBehaviour;
template <class T>
class TypeBuilder;

// A controller of the resource store, by name; checked when content loads.
struct AnimatorControllerRef {
    std::string name;
};

class Animator : public Component {
public:
    AnimatorControllerRef controller;
    float speed = 1.0f;

    void setTrigger(Name name);
    void setTrigger(std::string_view name) { setTrigger(Name(name)); }
    void resetTrigger(Name name);
    void setBool(Name name, bool value);
    void setBool(std::string_view name, bool value) { setBool(Name(name), value); }
    bool getBool(Name name) const;
    void setFloat(Name name, float value);
    void setFloat(std::string_view name, float value) { setFloat(Name(name), value); }
    float getFloat(Name name) const;
    bool hasParameter(Name name) const;

    int layerCount() const;
    // The current state of a layer (empty before the first update or without a controller).
    Name currentState(int layer = 0) const;
    bool isInState(std::string_view state, int layer = 0) const { return currentState(layer).str() == state; }
    // How far the current state has played: 1 at the end of its clip, 2.5 halfway through its third loop.
    float normalizedTime(int layer = 0) const;
    // Jumps to a state at once, as a transition would.
    void play(Name state, int layer = 0);
    bool hasController() const { return data_ != nullptr; }

    void onActivate() override;
    void onDeactivate() override;
    static void reflect(TypeBuilder<Animator>& t);

    // Called by the animation system.
    void advance(float deltaTime);

private:
    struct LayerRun {
        int state = -1;
        float time = 0;  // seconds into the state's clip
        bool fresh = true;  // just entered: events at time 0 still to fire
        std::vector<std::vector<std::unique_ptr<StateBehaviour>>> behaviours;  // per state
    };
    int param(Name name, ParamKind kind) const;
    void enter(int layer, int state);
    void exit(int layer);
    void fireEvents(int layer, float from, float to);
    bool ready(const AnimatorTransition& t, const LayerRun& run, const AnimatorState& state) const;
    // Puts every posed entity back at rest, then poses it by the tracks of the states now playing.
    void applyPose();

    // The entity of one of the controller's track paths, found when a track first poses it, with where it
    // stood before any track moved it.
    struct Posed {
        bool sought = false;
        Ref<Entity> entity;  // empty when the path finds nothing
        Vec3 restPosition;
        Quat restRotation;
        Vec3 restScale{1, 1, 1};
        // The last pose that set its position, rotation, scale: what this pose leaves alone goes back to rest.
        std::uint64_t positionPose = 0, rotationPose = 0, scalePose = 0;
    };
    Posed* posed(const PoseTrack& track);
    // Fits the posed entities to the controller's paths; a new controller first puts the old one's at rest.
    void fitPosed();

    std::shared_ptr<const AnimatorController> data_;
    std::vector<Posed> posed_;  // by track slot of posedFor_
    const AnimatorController* posedFor_ = nullptr;
    bool posedAny_ = false;  // a track has sought its entity
    std::uint64_t poses_ = 0;  // applyPose calls that posed
    std::vector<float> params_;
    std::vector<LayerRun> layers_;
};

}  // namespace engine
