/*
 * Hiding comes first and showing last, so a panel listed twice still ends visible; an index out of
 * range leaves all hidden.
 */
#include "game/promo/PanelChoice.h"

#include "engine/object/Entity.h"

namespace game {

void showOnly(const std::vector<engine::Ref<engine::Entity>>& panels, std::size_t shown) {
    for (const auto& p : panels)
        if (p) p->setActive(false);
    if (shown < panels.size() && panels[shown]) panels[shown]->setActive(true);
}

}  // namespace game
