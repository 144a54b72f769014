/*
 * Opens a random game from the feed, or the maker's page of games when the feed's choice is
 * unusable. onStart finds the feed, and the button handler asks it for a link on each press.
 */
#include "game/promo/Top_new_games.h"

#include "engine/core/Log.h"
#include "engine/data/Reflect.h"
#include "engine/object/Entity.h"
#include "game/promo/FeedText.h"
#include "game/promo/Get_Data_From_Server.h"
#include "game/promo/PromoSettings.h"
#include "game/promo/PromoSlots.h"
#include "game/promo/StorePages.h"
#include "game/promo/links.h"

namespace game {

void Top_new_games::reflect(engine::TypeBuilder<Top_new_games>& t) {
    t.field("server_script", &Top_new_games::server_script).method("open_top_new_game", &Top_new_games::open_top_new_game);
}

void Top_new_games::onStart() {
    if (!promoOnline(world())) entity().setActive(false);
    // Replaces the reference only when a feed is found, so one set in the scene survives a failed
    // lookup.
    if (Get_Data_From_Server* feed = Get_Data_From_Server::find(world())) server_script = feed;
}

void Top_new_games::open_top_new_game() {
    const std::string link = server_script ? server_script->randomTopNewGamesLink() : std::string();
    const std::string promoted = feed_text::promotedPackage(link);
    // Opening comes last because it is the step with an effect; if it fails, control falls through
    // to the maker's page.
    if (!link.empty() && !promoted.empty() && promoted != promoSettings(world()).package_id && store_pages::open(link))
        return;
    engine::log::info("Top new games: no game of the feed to open, opening the maker's page of games");
    store_pages::open(links::moreGamesPage(world()));
}

}  // namespace game
