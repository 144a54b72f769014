/*
 * Keeps a button's label and click handler in step with a stored preference. Each activation
 * rebuilds both, while the click itself reads the preference afresh to choose which link to open.
 */
#include "game/meta/rate_us_check.h"

#include "engine/data/Reflect.h"
#include "engine/net/Links.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Widgets.h"
#include "engine/world/World.h"
#include "game/meta/SavedKeys.h"
#include "game/promo/links.h"

namespace game {

namespace {
// Only a stored 0 counts as a no; any other value keeps the rating side.
bool answeredNo(const engine::PrefStore& prefs) { return keys::readInt(prefs, keys::yes_no_rate_us) == 0; }
}  // namespace

void rate_us_check::reflect(engine::TypeBuilder<rate_us_check>& t) {
    t.field("text", &rate_us_check::text).method("call_listner", &rate_us_check::call_listner);
}

void rate_us_check::onActivate() { refresh(); }

void rate_us_check::refresh() {
    text = getComponentInChildren<engine::Text>(true);
    if (text) text->text = answeredNo(world().prefs()) ? "MORE GAMES" : "RATE US";
    if (auto* button = getComponent<engine::Button>()) {
        // Both handler lists are emptied first, so after repeated refreshes one click still runs
        // call_listner once.
        button->onClickBindings.clear();
        button->onClick.clear();
        button->onClick.add(this, &rate_us_check::call_listner);
    }
}

void rate_us_check::call_listner() {
    if (!answeredNo(world().prefs())) {
        engine::links::open(links::rate_us_link);
        return;
    }
    // Until a links table has run, the maker's page comes from the promotion settings.
    engine::links::open(links::more_games_link.empty() ? links::moreGamesPage(world()) : links::more_games_link);
}

}  // namespace game
