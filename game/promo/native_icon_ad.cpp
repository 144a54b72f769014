/*
 * Shows a random promoted game in a panel and opens its page when pressed. Each activation checks
 * that ads may show, merges the feed's icons into the scene's lists, then starts the rotation. The
 * rotation and open_link share rand, so the link belongs to the slot chosen last.
 */
#include "game/promo/native_icon_ad.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/data/Reflect.h"
#include "engine/object/Entity.h"
#include "engine/services/Platform.h"
#include "engine/ui/Widgets.h"
#include "game/promo/Get_Data_From_Server.h"
#include "game/promo/PromoSettings.h"
#include "game/promo/PromoSlots.h"
#include "game/promo/StorePages.h"

namespace game {

void native_icon_ad::reflect(engine::TypeBuilder<native_icon_ad>& t) {
    t.field("icon", &native_icon_ad::icon)
        .field("game_name", &native_icon_ad::game_name)
        .field("game_images", &native_icon_ad::game_images)
        .field("game_names", &native_icon_ad::game_names)
        .field("games_links", &native_icon_ad::games_links)
        .field("server_script", &native_icon_ad::server_script)
        .method("open_link", &native_icon_ad::open_link)
        .method("open_sponsored_link", &native_icon_ad::open_sponsored_link);
}

void native_icon_ad::onActivate() {
    if (!promoOnline(world())) {
        // Returns at once after hiding, so neither the feed copy nor the rotation starts.
        entity().setActive(false);
        return;
    }
    if (Get_Data_From_Server* feed = Get_Data_From_Server::find(world())) server_script = feed;
    // Copying before the rotation starts lets its first picture be a downloaded one. Without a
    // feed, the scene's lists serve alone.
    if (server_script) PromoSlots{game_images, game_names, games_links}.copyFrom(*server_script);
    startSequence(rotation());
}

engine::Sequence native_icon_ad::rotation() {
    for (;;) {
        rand = engine::Random::range(1, shownIconSlots + 1);
        // show() stands left of the && so that it runs in every build; only the error message
        // depends on a development build, and it repeats on each pass while a widget is missing.
        if (!PromoSlots{game_images, game_names, games_links}.show(rand, icon.get(), game_name.get()) &&
            engine::platform::facts().developmentBuild)
            engine::log::error("Icon or game name " + entity().name() + " is not assigned");
        co_await engine::wait_seconds(3);
    }
}

// Before the first pass rand is 0, the unused slot; an index outside the list gives an empty link,
// which open() refuses.
void native_icon_ad::open_link() { store_pages::open(PromoSlots{game_images, game_names, games_links}.link(rand)); }

void native_icon_ad::open_sponsored_link() { store_pages::open(promoSettings(world()).sponsored_privacy_page); }

}  // namespace game
