#pragma once
// An extra pull of world gravity on the sibling body, every physics step, on top of whatever gravity the
// physics engine itself applies: a body that also uses the engine's gravity falls at twice the world's.
#include "engine/core/Handle.h"
#include "engine/object/Component.h"

namespace engine {
class Rigidbody;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class Slow_This_Object : public engine::Component {
public:
    engine::Ref<engine::Rigidbody> body;  // the sibling body, fetched on creation

    float timeScale() const { return _timeScale; }

    void onCreate() override;
    void onPhysicsStep() override;
    static void reflect(engine::TypeBuilder<Slow_This_Object>&) {}

private:
    float _timeScale = 1.0f;  // the body's own time factor; nothing changes it
};

}  // namespace game
