/*
 * Rotates through the scene's own games without using the feed. Each pass of the sequence picks
 * one index for picture, name and package id, and leaves the id in pkg_id, where open_link reads
 * it when the button is pressed.
 */
#include "game/promo/custom_ad_static.h"

#include "engine/core/Random.h"
#include "engine/data/Reflect.h"
#include "engine/object/Entity.h"
#include "engine/ui/Widgets.h"
#include "game/promo/PromoSettings.h"
#include "game/promo/StorePages.h"

namespace game {

void custom_ad_static::reflect(engine::TypeBuilder<custom_ad_static>& t) {
    t.field("icon", &custom_ad_static::icon)
        .field("game_name", &custom_ad_static::game_name)
        .field("game_images", &custom_ad_static::game_images)
        .field("game_names", &custom_ad_static::game_names)
        .field("games_links", &custom_ad_static::games_links)
        .field("pkg_id", &custom_ad_static::pkg_id)
        .method("open_link", &custom_ad_static::open_link)
        .method("open_sponsored_link", &custom_ad_static::open_sponsored_link);
}

void custom_ad_static::onActivate() { startSequence(rotation()); }

engine::Sequence custom_ad_static::rotation() {
    for (;;) {
        const std::size_t a = static_cast<std::size_t>(engine::Random::range(0, static_cast<int>(game_images.size())));
        // An empty picture list has no valid index, so the pass changes nothing and the loop tries
        // again after the wait.
        if (a < game_images.size()) {
            if (engine::Image* image = icon ? icon->getComponent<engine::Image>() : nullptr) game_images[a].showOn(*image);
            if (game_name && a < game_names.size()) game_name->text = game_names[a];
            // Cleared when the link list is shorter, so the button can't open the previous game:
            // with 4 pictures and 3 links, index 3 leaves pkg_id empty and googlePlay gives no
            // page.
            pkg_id = a < games_links.size() ? games_links[a] : std::string();
        }
        co_await engine::wait_seconds(5);
    }
}

void custom_ad_static::open_link() { store_pages::open(store_pages::googlePlay(pkg_id)); }

// The setting is already a full page, so it skips the package id builder.
void custom_ad_static::open_sponsored_link() { store_pages::open(promoSettings(world()).social_page); }

}  // namespace game
