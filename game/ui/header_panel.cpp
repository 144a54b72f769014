/*
 * Fills the rank label and bar once, at start, from the preference store, first seeding rank 1, a
 * quarter-full bar and a rank value of 0 when no rank is saved.
 */
#include "game/ui/header_panel.h"

#include <string>

#include "engine/data/Reflect.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Widgets.h"
#include "engine/world/World.h"
#include "game/meta/SavedKeys.h"

namespace game {

void header_panel::reflect(engine::TypeBuilder<header_panel>& t) {
    t.field("player_rank", &header_panel::player_rank).field("rank_bar", &header_panel::rank_bar);
}

void header_panel::onStart() {
    engine::PrefStore& prefs = world().prefs();
    // The rank key alone decides the seeding, so an existing rank keeps its stored progress.
    if (!prefs.hasKey(keys::current_rank)) {
        prefs.setInt(keys::current_rank, 1);
        prefs.setFloat(keys::percentage, 0.25f);
        prefs.setInt(keys::rank_value, 0);
    }
    if (player_rank) player_rank->text = std::to_string(keys::readInt(prefs, keys::current_rank));
    if (rank_bar) rank_bar->setFill(keys::readFloat(prefs, keys::percentage));
}

}  // namespace game
