/*
 * Runs the house banner as a named sequence that other code starts with on_btn_banner and ends
 * with close_btn_banner. The sequence leaves the current slot in rand, which open_link reads, so a
 * press opens the game on show. onStart may run after the rotation has begun; it stops it when ads
 * may not show, and otherwise merges the feed's icons into the lists the rotation reads.
 */
#include "game/promo/custom_banner_timer.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/data/Reflect.h"
#include "engine/object/Entity.h"
#include "engine/services/Platform.h"
#include "engine/ui/Widgets.h"
#include "game/promo/Get_Data_From_Server.h"
#include "game/promo/PromoSlots.h"
#include "game/promo/StorePages.h"

namespace game {

namespace {
// Starting and stopping must use this same name, or a stop would not reach the running rotation.
const engine::Name rotationName("banner rotation");
}

void custom_banner_timer::reflect(engine::TypeBuilder<custom_banner_timer>& t) {
    t.field("banner_obj", &custom_banner_timer::banner_obj)
        .field("icon", &custom_banner_timer::icon)
        .field("game_name", &custom_banner_timer::game_name)
        .field("game_images", &custom_banner_timer::game_images)
        .field("game_names", &custom_banner_timer::game_names)
        .field("games_links", &custom_banner_timer::games_links)
        .field("server_script", &custom_banner_timer::server_script)
        .method("on_btn_banner", &custom_banner_timer::on_btn_banner)
        .method("close_btn_banner", &custom_banner_timer::close_btn_banner)
        .method("disable_all", &custom_banner_timer::disable_all)
        .method("open_link", &custom_banner_timer::open_link);
}

void custom_banner_timer::onCreate() { entity().setTag(engine::Name(tag)); }

void custom_banner_timer::onStart() {
    if (!promoOnline(world())) {
        stopSequence(rotationName);
        setBannerShown(false);
        return;
    }
    if (Get_Data_From_Server* feed = Get_Data_From_Server::find(world())) server_script = feed;
    // Without a feed the banner goes on with the scene's own lists.
    if (!server_script) return;
    PromoSlots slots{game_images, game_names, games_links};
    slots.copyFrom(*server_script);
    // A panel that opened with the banner started it before this first frame, on the scene's pictures:
    // the slot on show takes the feed's at once instead of after its 3 s.
    if (banner_obj && banner_obj->activeSelf()) slots.show(rand, icon.get(), game_name.get());
}

// A missing banner object is reported as an error in development builds and as plain information
// elsewhere.
void custom_banner_timer::setBannerShown(bool shown) {
    if (banner_obj) {
        banner_obj->setActive(shown);
        return;
    }
    const std::string line = "Banner obj not assigned";
    engine::platform::facts().developmentBuild ? engine::log::error(line) : engine::log::info(line);
}

void custom_banner_timer::on_btn_banner() {
    // Ends an earlier rotation first, so repeated presses don't leave two loops changing the
    // banner.
    stopSequence(rotationName);
    if (!promoOnline(world())) {
        setBannerShown(false);
        return;
    }
    // The upper bound is exclusive: range(1, 6) gives slots 1 to 5 and skips the unused slot 0.
    rand = engine::Random::range(1, shownIconSlots + 1);
    startSequence(rotationName, rotation());
}

engine::Sequence custom_banner_timer::rotation() {
    for (;;) {
        // Repeated on every pass, so a banner hidden in the meantime comes back within 3 s while
        // the rotation runs.
        setBannerShown(true);
        rand = engine::Random::range(1, shownIconSlots + 1);
        PromoSlots{game_images, game_names, games_links}.show(rand, icon.get(), game_name.get());
        co_await engine::wait_seconds(3);
    }
}

void custom_banner_timer::close_btn_banner() {
    stopSequence(rotationName);
    setBannerShown(false);
}

// Hides the banner but leaves the rotation going; close_btn_banner is the call that also stops it.
void custom_banner_timer::disable_all() { setBannerShown(false); }

// The slots hold full pages here, not package ids, so the link is opened as it is.
void custom_banner_timer::open_link() { store_pages::open(PromoSlots{game_images, game_names, games_links}.link(rand)); }

}  // namespace game
