#include "game/meta/level_selection_locking.h"

#include "engine/animation/Animator.h"
#include "engine/data/Reflect.h"
#include "engine/world/World.h"
#include "game/meta/LevelLooks.h"
#include "game/meta/game_data.h"
#include "game/meta/main_menu_1.h"
#include "game/meta/mission_sel_locking.h"

namespace game {

namespace {
const engine::Name unlockedParam("unlocked");
}

void level_selection_locking::reflect(engine::TypeBuilder<level_selection_locking>& t) {
    t.field("unlocked_levels", &level_selection_locking::unlocked_levels)
        .field("locked_levels", &level_selection_locking::locked_levels);
}

int level_selection_locking::openButtons(int unlocked, int mission) {
    const int completed = unlocked / mission_sel_locking::levels_in_mission;
    if (mission == completed) return unlocked % mission_sel_locking::levels_in_mission;
    return mission > completed ? 0 : unlocked;  // a later mission is all locked, an earlier one all open
}

void level_selection_locking::onActivate() {
    levels_unlocked = game_data::Instance(world()).levels_unlocked();
    mission_selected = main_menu_1::mission_no;
    const int open = openButtons(levels_unlocked, mission_selected);
    const int first = mission_selected * mission_sel_locking::levels_in_mission;
    for (int i = 1; i <= mission_sel_locking::levels_in_mission; ++i) {
        looks::show(*this, "unlocked_levels", unlocked_levels, i, i <= open);
        looks::show(*this, "locked_levels", locked_levels, i, i > open);
        if (first + i == levels_unlocked && i <= open)
            if (engine::Entity* button = looks::at(*this, "unlocked_levels", unlocked_levels, i)) startSequence(highlight(button));
    }
}

// The buttons open with the panel after this component, and each animator starts afresh as it opens, so
// the highlight is set once they all have.
engine::Sequence level_selection_locking::highlight(engine::Ref<engine::Entity> button) {
    co_await engine::next_frame();
    if (!button) co_return;
    engine::Animator* animator = button->getComponent<engine::Animator>();
    if (animator && animator->hasController()) animator->setBool(unlockedParam, true);
}

}  // namespace game
