#pragma once
// The first-run tutorial of the first level: on a first launch ("tut" at 0 or absent) the movement panel
// shows; the panels' buttons move "tut" on to 4 (the attack panel shows) and then 5 (it closes), and any
// value but 0 keeps it hidden.
#include "engine/core/Handle.h"
#include "engine/object/Component.h"

namespace engine {
class Entity;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class tutorial : public engine::Component {
public:
    engine::Ref<engine::Entity> move_tut_panel;
    engine::Ref<engine::Entity> shoot_tut_panel;
    static bool is_tut_running;

    void move_tut();
    void shoot_tut();
    void complete_tut();

    void onStart() override;
    static void reflect(engine::TypeBuilder<tutorial>& t);
};

}  // namespace game
