/*
 * Shows one random banner from the scene and handles its buttons. The choice is made in onStart
 * and again on each screen_change call; no timer runs here. Promoted games open by package id,
 * while the "more games" button goes through the links table and its fallback in the settings.
 */
#include "game/promo/custom_banner.h"

#include "engine/core/Random.h"
#include "engine/data/Reflect.h"
#include "engine/object/Entity.h"
#include "engine/world/World.h"
#include "game/promo/Get_Data_From_Server.h"
#include "game/promo/PanelChoice.h"
#include "game/promo/StorePages.h"
#include "game/promo/links.h"

namespace game {

void custom_banner::reflect(engine::TypeBuilder<custom_banner>& t) {
    t.field("banners", &custom_banner::banners)
        .field("ads_Object", &custom_banner::ads_Object)
        .method("screen_change", &custom_banner::screen_change)
        .method("open_link", &custom_banner::open_link)
        .method("more_game_pressed_1", &custom_banner::more_game_pressed_1)
        .method("close_btn_banner", &custom_banner::close_btn_banner);
}

void custom_banner::onStart() {
    entity().setTag(engine::Name(tag));
    screen_change();
    // Looks the feed's entity up by tag and overwrites ads_Object only on success, so a reference
    // set in the scene is kept otherwise.
    if (engine::Entity* feed = world().findWithTag(engine::Name(Get_Data_From_Server::tag))) ads_Object = feed;
}

void custom_banner::screen_change() {
    showOnly(banners, static_cast<std::size_t>(engine::Random::range(0, static_cast<int>(banners.size()))));
}

void custom_banner::open_link(const std::string& pkg_id) { store_pages::open(store_pages::googlePlay(pkg_id)); }

void custom_banner::more_game_pressed_1() { store_pages::open(links::moreGamesPage(world())); }

// Deactivates the entity that carries this component, not just the banner on show.
void custom_banner::close_btn_banner() { entity().setActive(false); }

}  // namespace game
