#pragma once
// The level panel of one mission: the buttons up to the newest unlocked level show their open look, the
// rest their locked look, and the newest one is highlighted through its animator's "unlocked" bool.
// Recomputed from the stored count each time the panel opens.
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

class level_selection_locking : public engine::Component {
public:
    int mission_selected = 0;
    int levels_unlocked = 1;
    // By level number within the mission, 1 to levels_in_mission; entry 0 is not used.
    std::vector<engine::Ref<engine::Entity>> unlocked_levels, locked_levels;

    // How many of the mission's buttons are open with `unlocked` levels unlocked.
    static int openButtons(int unlocked, int mission);

    void onActivate() override;
    static void reflect(engine::TypeBuilder<level_selection_locking>& t);

private:
    engine::Sequence highlight(engine::Ref<engine::Entity> button);
};

}  // namespace game
