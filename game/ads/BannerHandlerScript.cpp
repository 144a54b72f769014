/*
 * Chooses between the house banner and the network banner each time its panel is activated. The
 * house banner is looked up first and kept in banner_script, then the connection and the facade
 * decide whether it opens or closes.
 */
#include "game/ads/BannerHandlerScript.h"

#include "engine/data/Reflect.h"
#include "engine/net/Reachability.h"
#include "engine/world/World.h"
#include "game/ads/AdPlacement.h"
#include "game/ads/Advertisements.h"
#include "game/promo/custom_banner_timer.h"

namespace game {

void BannerHandlerScript::reflect(engine::TypeBuilder<BannerHandlerScript>& t) {
    t.field("hideOnThisPanel", &BannerHandlerScript::hideOnThisPanel).field("banner_script", &BannerHandlerScript::banner_script);
}

void BannerHandlerScript::onActivate() {
    custom_banner_timer* house = ad_placement::houseBanner(entity(), banner_script);
    if (!house) return;
    // Offline, the house banner stays as it was, even on a panel with hideOnThisPanel set.
    if (engine::networkReachability() == engine::NetworkReachability::NotReachable) return;
    // Only asked, never made here: a panel opened before the facade started has no network banner to defer to.
    Advertisements* facade = world().findComponent<Advertisements>(true);
    if (!facade) {
        ad_placement::developmentLog("No ads facade for the banner of " + entity().name());
        return;
    }
    if (facade->bannerOnScreen() || hideOnThisPanel)
        house->close_btn_banner();
    else
        house->on_btn_banner();
}

}  // namespace game
