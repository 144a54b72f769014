#pragma once
// A near-freeze of the whole game with a matching physics step. Nothing here ends it: the next writer of
// the global time scale does, and puts the physics step back with it (GameTimeScale).
#include "engine/object/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class slowMotionManager : public engine::Component {
public:
    float slowMotionFactor = 0.0001f;

    void DoSlowMotion();
    static void reflect(engine::TypeBuilder<slowMotionManager>& t);
};

}  // namespace game
