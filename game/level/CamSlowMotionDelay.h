#pragma once
// A slow-motion window on the main camera: the global time scale drops to `slowMotionTimeScale` for a
// length of real time, then returns to the "GameSettings" value. A new window restarts the running one.
#include "engine/object/Component.h"
#include "engine/sequence/Sequence.h"

namespace engine {
template <class T>
class TypeBuilder;
class World;
}  // namespace engine

namespace game {

class CamSlowMotionDelay : public engine::Component {
public:
    float slowMotionTimeScale = 0.2f;

    void StartSlowMotionDelay(float duration);
    // Starts a window on the main camera's CamSlowMotionDelay; nothing when there is no main camera or it
    // has none.
    static void startOnMain(engine::World& world, float duration);

    static void reflect(engine::TypeBuilder<CamSlowMotionDelay>& t);

private:
    engine::Sequence SlowMotionWindow(float duration);
};

}  // namespace game
