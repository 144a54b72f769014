#pragma once
// A small demonstration of the engine core for `make play` until the game's own scenes exist: a spawner
// that releases orbs from a template on a timed sequence; each orb drifts on physics steps and, when its
// delayed call comes, reports its age upwards by named message and destroys itself.
#include "engine/data/TemplateRef.h"
#include "engine/object/Component.h"
#include "engine/sequence/Sequence.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace app {

class DemoSpawner : public engine::Component {
public:
    engine::TemplateRef orbTemplate;
    float interval = 0.5f;
    int count = 6;

    int spawned = 0, expired = 0;

    void onStart() override;
    void OrbExpired(float age);
    static void reflect(engine::TypeBuilder<DemoSpawner>& t);

private:
    engine::Sequence release();
};

class DemoOrb : public engine::Component {
public:
    float speed = 1.0f;
    float lifetime = 1.5f;

    void onStart() override;
    void onPhysicsStep() override;
    void Expire();
    static void reflect(engine::TypeBuilder<DemoOrb>& t);

private:
    float born_ = 0;
};

void registerDemoComponents();

}  // namespace app
