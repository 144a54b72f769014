#include "game/promo/open_adv_games.h"

#include "engine/data/Reflect.h"
#include "engine/services/Platform.h"
#include "game/promo/StorePages.h"

namespace game {

void open_adv_games::reflect(engine::TypeBuilder<open_adv_games>& t) { t.method("open_link", &open_adv_games::open_link); }

void open_adv_games::open_link(const std::string& pkg_id) {
    // The desktop build stands where the game's Windows build opened the Google Play page too.
    switch (engine::platform::facts().kind) {
        case engine::PlatformKind::Android:
        case engine::PlatformKind::Desktop: store_pages::open(store_pages::googlePlay(pkg_id)); break;
        case engine::PlatformKind::Ios: store_pages::open(store_pages::appStore(pkg_id)); break;
    }
}

}  // namespace game
