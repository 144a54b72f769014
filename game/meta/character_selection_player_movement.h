#pragma once
// A preview model of the character panel running to its mark on the stage. Each time it shows it comes
// down again from where it was placed, so every showing plays the landing and the run.
#include "engine/core/Handle.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"
#include "engine/object/Component.h"

namespace engine {
class Entity;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class character_selection_player_movement : public engine::Component {
public:
    bool is_running = false;
    engine::Ref<engine::Entity> target;
    int counter = 0;
    float speed = 5.0f;
    bool next_or_pre = false;  // true: run on to the next side (screen left), false: back (screen right)

    void run_away_next() { run(true); }
    void run_away_previous() { run(false); }

    void onCreate() override;
    void onActivate() override;
    void onFrame() override;
    static void reflect(engine::TypeBuilder<character_selection_player_movement>& t);

private:
    void run(bool next);
    void stop();

    engine::Vec3 placedAt_;
    engine::Quat placedRotation_ = engine::Quat::identity();
    engine::Quat runRotation_ = engine::Quat::identity();
};

}  // namespace game
