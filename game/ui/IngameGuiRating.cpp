// The rating prompt after a won level and the share offer of the result panel.
#include "engine/net/Links.h"
#include "engine/object/Entity.h"
#include "engine/prefs/PrefStore.h"
#include "engine/world/World.h"
#include "game/meta/SavedKeys.h"
#include "game/meta/Share.h"
#include "game/meta/game_data.h"
#include "game/meta/rate_us_check.h"
#include "game/promo/links.h"
#include "game/ui/IngameGui.h"

namespace game {

void IngameGui::oprn_rate_check() {
    switch (keys::readInt(world().prefs(), keys::yes_no_rate_us)) {
        case -1: showPanel(want_to_rate, true); break;
        case 1: check_is_heyzap_avail(); break;
        default: break;
    }
}

void IngameGui::yes_or_no(int answer) {
    if (answer != 0 && answer != 1) return;
    showPanel(want_to_rate, false);
    world().prefs().setInt(keys::yes_no_rate_us, answer);
    if (answer == 1) {
        check_is_heyzap_avail();
        return;
    }
    if (auto* button = world().findComponent<rate_us_check>()) button->refresh();
}

void IngameGui::check_is_heyzap_avail() {
    const bool linkOpened = keys::readInt(world().prefs(), keys::rate_us_pressed) != 0;
    // The prompt comes back every second level until the player has opened the rating link once.
    const bool offerRating = !linkOpened && game_data::Instance(world()).level_no % 2 == 0;
    if (offerRating) {
        showPanel(rate_us_panel, true);
    } else {
        showPanel(rate_us_panel, false);
        showPanel(share_us_panel, false);
    }
    for (auto& shown : btns) showPanel(shown, true);
}

void IngameGui::rate_us_pressed() {
    // Only a link that opened counts as rated: a refused or failed one keeps the prompt for a later level.
    if (engine::links::open(links::rate_us_link)) world().prefs().setInt(keys::rate_us_pressed, 1);
    showPanel(rate_us_panel, false);
}

void IngameGui::rate_us_clossed() { showPanel(rate_us_panel, false); }

void IngameGui::simple_rate_us() { engine::links::open(links::rate_us_link); }

void IngameGui::share_game() {
    world().prefs().setInt(keys::share_us_propmt, 1);
    Share::inScene(world());
    share_add_coins();
    showPanel(share_us_panel, false);
    showPanel(share_added_coins, true);
}

void IngameGui::simple_share() { Share::inScene(world()); }

void IngameGui::share_close_btn() { showPanel(share_us_panel, false); }

void IngameGui::open_more_Games1() { engine::links::open(links::moreGamesPage(world())); }

}  // namespace game
