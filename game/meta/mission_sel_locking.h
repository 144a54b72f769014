#pragma once
// The mission screen: every mission up to the one the unlocked levels have reached shows its open look,
// every later one its locked look. Recomputed from the stored count each time the screen opens.
#include <vector>

#include "engine/core/Handle.h"
#include "engine/object/Component.h"

namespace engine {
class Entity;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class mission_sel_locking : public engine::Component {
public:
    static constexpr int levels_in_mission = 21;
    // The screen shows this many missions; the lists hold a look for each.
    static constexpr int missions = 3;

    int levels_unlocked = 1;
    std::vector<engine::Ref<engine::Entity>> mission_unlocked, mission_locked;  // by mission, from 0

    void onActivate() override;
    static void reflect(engine::TypeBuilder<mission_sel_locking>& t);
};

}  // namespace game
