#pragma once
// Blinks a button's text for flickerDuration s when the player restarts from the results screen, then
// leaves it shown; deactivating the entity also leaves it shown.
#include "engine/core/Handle.h"
#include "engine/object/Component.h"
#include "engine/sequence/Sequence.h"
#include "engine/ui/Widgets.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class ButtonFlicker : public engine::Component {
public:
    engine::Ref<engine::Text> buttonText;
    float flickerSpeed = 40;
    float flickerDuration = 1.0f;

    void StartButtonFlicker();
    void onDeactivate() override;
    static void reflect(engine::TypeBuilder<ButtonFlicker>& t);

private:
    engine::Sequence flicker();
    void show(bool shown);
};

}  // namespace game
