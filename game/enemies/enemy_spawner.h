#pragma once
// The spawner of levels built around random spawn points instead of authored waves: a level plays
// `number_of_waves` waves of that many enemies, one enemy a frame, each wave once no enemy is left. A
// level whose entry is 0 does not use it: it stays idle there.
#include <cstdint>
#include <vector>

#include "engine/data/TemplateRef.h"
#include "engine/math/Vec.h"
#include "engine/object/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class enemy_spawner : public engine::Component {
public:
    std::vector<std::int32_t> intial_enmies;                   // by level: enemies of the start points at level start
    std::vector<engine::TemplateRef> enemy_soldier_templates;  // by spawn point
    std::vector<std::int32_t> number_of_waves;                 // by level: the waves, and the enemies of each
    engine::TemplateRef effect;
    std::vector<engine::Vec3> pos_to_spawn;
    std::int32_t counter = 0;
    bool can_gen_enemies = false;
    std::int32_t number_to_generate = 0;
    bool waves_completed = false;
    std::int32_t current_wave = 0;
    std::int32_t max_waves = 0;
    std::int32_t level_no = 0;

    void onStart() override;
    void onFrame() override;
    static void reflect(engine::TypeBuilder<enemy_spawner>& t);

private:
    void spawnOne();
    void completeWaves();
};

}  // namespace game
