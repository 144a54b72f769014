#pragma once
// Props that travel: a boat looping through its points, a car driving its route there and back, a prop
// going from point to point on request, and a hint that flies to its target and vanishes there.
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

class Moving_Boats : public engine::Component {
public:
    std::vector<engine::Ref<engine::Entity>> points;
    float _speed = 10;
    bool start_Moving = false;  // set on the first frame
    int destination_Index = 0;

    void onStart() override;
    void onFrame() override;
    static void reflect(engine::TypeBuilder<Moving_Boats>& t);
};

class moving_car_script : public engine::Component {
public:
    std::vector<engine::Ref<engine::Entity>> position;  // the route
    float speed = 10;
    engine::Ref<engine::Entity> target_transform;
    int counter = 0;  // frames
    bool stop_for_seconds = false;
    int i = 0;

    void onStart() override;
    void onFrame() override;
    void onDeactivate() override;
    static void reflect(engine::TypeBuilder<moving_car_script>& t);

private:
    engine::Sequence nextPoint();
};

class move_towards : public engine::Component {
public:
    bool is_normal_moving = false;
    float speed = 1;
    std::vector<engine::Ref<engine::Entity>> position_array;  // entry 0 is where it starts, never a target
    int position_counter = 1;
    engine::Ref<engine::Entity> pos_1;  // the current target

    // Sets off to the next target.
    void make_true();

    void onStart() override;
    void onFrame() override;
    static void reflect(engine::TypeBuilder<move_towards>& t);

private:
    void chooseNextTarget();
};

class hint_mover : public engine::Component {
public:
    engine::Ref<engine::Entity> enemy_player;
    float speed = 25;

    void set_target(engine::Entity* target);

    void onFrame() override;
    static void reflect(engine::TypeBuilder<hint_mover>& t);
};

}  // namespace game
