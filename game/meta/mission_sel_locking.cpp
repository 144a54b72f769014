#include "game/meta/mission_sel_locking.h"

#include "engine/data/Reflect.h"
#include "engine/world/World.h"
#include "game/meta/LevelLooks.h"
#include "game/meta/game_data.h"

namespace game {

void mission_sel_locking::reflect(engine::TypeBuilder<mission_sel_locking>& t) {
    t.field("mission_unlocked", &mission_sel_locking::mission_unlocked).field("mission_locked", &mission_sel_locking::mission_locked);
}

void mission_sel_locking::onActivate() {
    levels_unlocked = game_data::Instance(world()).levels_unlocked();
    // A mission opens with the first level past the ones before it: 21 levels open the second.
    const int reached = levels_unlocked / levels_in_mission;
    for (int k = 0; k < missions; ++k) {
        const bool open = k <= reached;
        looks::show(*this, "mission_unlocked", mission_unlocked, k, open);
        looks::show(*this, "mission_locked", mission_locked, k, !open);
    }
}

}  // namespace game
