#include "game/ads/AdPlacement.h"

#include "engine/world/World.h"
#include "game/ads/Advertisements.h"
#include "game/ads/read_date.h"
#include "game/meta/game_data.h"

namespace game::ad_placement {

void Show_Banner(engine::World& world) {
    Advertisements::Instance(world).showBanner(BannerPosition::Bottom, BannerSize::Adaptive);
}

void Hide_Banner(engine::World& world) {
    // TODO(custom_banner_timer): close the house banner (the component in banner_script, else the one on
    // the entity tagged "custom_banner_timer") before the network banner is hidden.
    Advertisements::Instance(world).hideBanner();
}

void show_ad_without_date_checker(engine::World& world, std::string_view key) {
    Advertisements& ads = Advertisements::Instance(world);
    if (isAdNetworkKey(key))
        ads.showInterstitial(key, {});
    else
        ads.showInterstitial();
}

void show_ad_with_date_checker(engine::World& world, std::string_view key) {
    if (read_date::countryRuleApplies(world.prefs()) || !read_date::dev_release) return;
    show_ad_without_date_checker(world, key);
}

void show_ad_network_specific(engine::World& world, std::string_view key, int untillWhichLevel) {
    Advertisements& ads = Advertisements::Instance(world);
    if (untillWhichLevel < game_data::Instance(world).level_no) {
        ads.showInterstitial();
        return;
    }
    if (!isAdNetworkKey(key)) return;
    if (ads.interstitialReady(key))
        show_ad_without_date_checker(world, key);
    else
        ads.showCustomInterstitial();
}

}  // namespace game::ad_placement
