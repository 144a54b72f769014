/*
 * Steps through the panels with a static counter, showing the next one on each activation and
 * restarting from the first in onStart.
 */
#include "game/promo/more_games.h"

#include "engine/core/Resets.h"
#include "engine/data/Reflect.h"
#include "game/promo/PanelChoice.h"

namespace game {

int more_games::counter = 0;

namespace {
[[maybe_unused]] const bool registered = engine::resets::add("more_games", [] { more_games::counter = 0; });
}

void more_games::reflect(engine::TypeBuilder<more_games>& t) { t.field("games_panels", &more_games::games_panels); }

void more_games::onActivate() { showNext(); }

void more_games::onStart() {
    counter = 0;
    showNext();
}

void more_games::showNext() {
    // Checked before use because the shared counter may come from a longer list: with 3 panels, a
    // counter of 3 wraps to 0.
    if (counter >= static_cast<int>(games_panels.size())) counter = 0;
    showOnly(games_panels, static_cast<std::size_t>(counter));
    ++counter;
}

}  // namespace game
