/*
 * Decides which ad request a placement turns into and hands it to the Advertisements facade, which
 * does the showing. The interstitial calls build on one another: a request string is split into a
 * key and a level, the level picks between any network and the named one, and the named one goes
 * out through the ungated call. Banner calls deal with two banners, the house one reached through
 * the caller's reference and the network one behind the facade.
 */
#include "game/ads/AdPlacement.h"

#include <charconv>

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/object/Entity.h"
#include "engine/services/Platform.h"
#include "engine/world/World.h"
#include "game/ads/Advertisements.h"
#include "game/ads/read_date.h"
#include "game/meta/game_data.h"
#include "game/promo/custom_banner_timer.h"

namespace game::ad_placement {

void Show_Banner(engine::World& world) {
    Advertisements::Instance(world).showBanner(BannerPosition::Bottom, BannerSize::Adaptive);
}

void developmentLog(std::string_view text) {
    engine::log::write(engine::platform::facts().developmentBuild ? engine::LogLevel::Error : engine::LogLevel::Info, text);
}

// The reference belongs to the caller, so a banner found by tag is kept there and later calls
// return at the first line. A failed lookup leaves it null, and the next call searches and logs
// again.
custom_banner_timer* houseBanner(engine::Entity& owner, engine::Ref<custom_banner_timer>& banner_script) {
    if (custom_banner_timer* banner = banner_script.get()) return banner;
    developmentLog("Banner Script has not been assigned to " + owner.name() + ", trying to get it from tag");
    engine::Entity* tagged = owner.world().findWithTag(engine::Name(custom_banner_timer::tag));
    if (!tagged) {
        developmentLog(std::string("No entity is tagged ") + custom_banner_timer::tag + " for " + owner.name());
        return nullptr;
    }
    banner_script = tagged->getComponent<custom_banner_timer>();
    if (!banner_script) developmentLog(tagged->name() + " has no custom_banner_timer component");
    return banner_script.get();
}

void Hide_Banner(engine::Entity& owner, engine::Ref<custom_banner_timer>& banner_script) {
    if (custom_banner_timer* house = houseBanner(owner, banner_script)) house->close_btn_banner();
    Advertisements::Instance(owner.world()).hideBanner();
}

void show_ad_without_date_checker(engine::World& world, std::string_view key) {
    Advertisements& ads = Advertisements::Instance(world);
    if (isAdNetworkKey(key))
        ads.showInterstitial(key, {});
    else
        ads.showInterstitial();
}

void show_ad_with_date_checker(engine::World& world, std::string_view key) {
    // dev_release starts out false, so a gated request made before read_date has run its check
    // shows nothing.
    if (read_date::countryRuleApplies(world.prefs()) || !read_date::dev_release) return;
    show_ad_without_date_checker(world, key);
}

// The level is tested before the key. With a limit of 5, level 6 asks for any network whatever the
// key says, while level 5 still goes by the key.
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

void show_ad_network_specific(engine::Entity& caller, std::string_view request) {
    const std::size_t comma = request.find(',');
    int untillWhichLevel = 0;
    const std::string_view level = comma == std::string_view::npos ? std::string_view{} : request.substr(comma + 1);
    const auto [end, error] = std::from_chars(level.data(), level.data() + level.size(), untillWhichLevel);
    // 'admob,5' gives comma 5 and level '5'. No comma or nothing after it leaves level empty, ',5'
    // has no key, and 'admob,5x' stops the parse before the end; each is refused, as is a number
    // too large for int.
    if (comma == 0 || level.empty() || error != std::errc{} || end != level.data() + level.size()) {
        engine::log::error(caller.name() + ": show_ad_network_specific takes '<network key>,<last level>' (e.g. 'admob,5'), not " +
                           engine::text::quote(request));
        return;
    }
    show_ad_network_specific(caller.world(), request.substr(0, comma), untillWhichLevel);
}

}  // namespace game::ad_placement
