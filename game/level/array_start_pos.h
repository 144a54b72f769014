#pragma once
// A scene script: puts the player at its start mark, then, while can_gen is on, spawns one enemy a frame
// at a random start point (never the same point twice running, unless the redraw says so), and toggles
// an intro camera.
#include <vector>

#include "engine/core/Handle.h"
#include "engine/data/TemplateRef.h"
#include "engine/object/Component.h"

namespace engine {
class Entity;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class array_start_pos : public engine::Component {
public:
    engine::Ref<engine::Entity> Animation_Camera;
    engine::Ref<engine::Entity> player_start_pos;
    std::vector<engine::Ref<engine::Entity>> enemy_start_pos;
    int enemy_to_spawn = -1;
    std::vector<engine::TemplateRef> enemy;  // enemy[i] spawns at enemy_start_pos[i]
    bool can_gen = false;
    int temp_random = 0;  // the start index used last

    void EnableAnimationCamera();
    void DisableAnimationCamera();

    void onStart() override;
    void onFrame() override;
    static void reflect(engine::TypeBuilder<array_start_pos>& t);

private:
    // A random start index, drawn again once when it repeats the last one.
    int drawStartIndex();
    void spawnAt(int index);
};

}  // namespace game
