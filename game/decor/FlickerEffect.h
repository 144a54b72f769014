#pragma once
// After a pause, switches its GFX entities on and off at a frequency that speeds up over Duration s, then
// hides them all, and removes its own entity when DestroyOnFinish.
#include <vector>

#include "engine/core/Handle.h"
#include "engine/object/Component.h"
#include "engine/sequence/Sequence.h"

namespace engine {
class Entity;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class FlickerEffect : public engine::Component {
public:
    float pauzeBeforeStart = 1.3f;
    float flickerSpeedStart = 15;
    float flickerSpeedEnd = 35;
    float Duration = 2.0f;
    bool DestroyOnFinish = false;
    std::vector<engine::Ref<engine::Entity>> GFX;

    void onStart() override;
    static void reflect(engine::TypeBuilder<FlickerEffect>& t);

private:
    engine::Sequence flicker();
    void showAll(bool shown);
    bool missingLogged_ = false;
};

}  // namespace game
