#pragma once
// The tutorial hand that points at a control: after a delay it fades by its curve, cycle after cycle
// while active.
#include <string>

#include "engine/data/Curve.h"
#include "engine/object/Component.h"

namespace engine {
class Image;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class HandPointer : public engine::Component {
public:
    engine::Ref<engine::Image> sprite;
    float speed = 0.8f;
    float delayBeforeStart = 1.0f;
    std::string sfx;
    engine::Curve alphaCurve;
    bool HandActive = false;
    float t = 0;
    float startTime = 0;

    void ActivateHandPointer();
    void DeActivateHandPointer() { HandActive = false; }

    void onCreate() override;
    void onFrame() override;
    static void reflect(engine::TypeBuilder<HandPointer>& t);
};

}  // namespace game
