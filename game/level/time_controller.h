#pragma once
// The level clock: counts the level's time while it runs and hands it to the in-game interface's clock.
#include "engine/core/Handle.h"
#include "engine/object/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class IngameGui;

class time_controller : public engine::Component {
public:
    float init_time = 0;  // the level's time so far
    engine::Ref<IngameGui> gui_script;

    void onStart() override;
    void onFrame() override;
    static void reflect(engine::TypeBuilder<time_controller>&) {}
};

}  // namespace game
