#pragma once
// A value tween: a component on an entity for the time of one tween, sending its target the eased value
// (a float, or a vector of 2 or 3 components) every frame by the update callback's name. It runs on the
// real-time clock, so pauses and slow motion leave its pace alone; only its start delay is game time.
// Every tween ends: after the frame that sends the end value it leaves the running list and goes, and a
// tween whose entity goes leaves the list with it.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Name.h"
#include "engine/math/Vec.h"
#include "engine/object/Component.h"
#include "engine/sequence/Sequence.h"
#include "game/core/Easing.h"

namespace engine {
class Entity;
}

namespace game {

class OTween : public engine::Component {
public:
    using EaseType = game::EaseType;
    enum class VariableType { Float = 0, V3 = 1, V2 = 2 };

    // A start or end value; its kind decides what the update callback receives.
    struct Value {
        VariableType type = VariableType::Float;
        std::array<float, 3> v{};
        // Implicit, so a float or a vector is passed as it stands.
        Value(float f) : v{f, 0, 0} {}
        Value(engine::Vec2 p) : type(VariableType::V2), v{p.x, p.y, 0} {}
        Value(engine::Vec3 p) : type(VariableType::V3), v{p.x, p.y, p.z} {}
    };

    std::string id;
    engine::Ref<engine::Entity> target;
    EaseType easeType = EaseType::Linear;
    float delayToStart = 0;
    float duration = 0;
    bool isStart = false;
    engine::Name startCallBack, updateCallBack, endCallBack;  // empty: none
    std::array<float, 3> startValue{}, endValue{};
    double startTime = 0;  // real time
    VariableType variableType = VariableType::Float;

    // The tweens running now, in the order they were made.
    static std::vector<engine::Ref<OTween>> tweens;

    // Starts a tween on `obj` (also its target) and returns its id; start and end must be of one kind
    // (a mismatch is logged and starts nothing: the id is empty).
    static std::string ValueTo(engine::Entity& obj, EaseType ease, Value start, Value end, float duration, float delay,
                               engine::Name startCallBack, engine::Name updateCallBack, engine::Name endCallBack);

    void onFrame() override;
    void onDestroy() override;

private:
    void launch();
    engine::Sequence launchAfterDelay();
    void sendUpdate(const std::array<float, 3>& value);
};

}  // namespace game
