#pragma once
// Destroys its entity LifeTime seconds of scaled time after its first frame.
#include "engine/object/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class TimeToLive : public engine::Component {
public:
    float LifeTime = 1.0f;

    void onStart() override;
    static void reflect(engine::TypeBuilder<TimeToLive>& t);
};

}  // namespace game
