/*
 * While active, the component listens for the ads facade's event and answers it by choosing a
 * slot, taking over that slot's downloaded link and picture when both are usable, and showing the
 * ad. The slot stays in random_number_for_links, so a later tap opens the link belonging to the
 * picture on screen. Each button handler ends by hiding the ad, whether or not a page opened.
 */
#include "game/promo/Custom_Interstitial.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Trace.h"
#include "engine/data/Reflect.h"
#include "engine/net/Links.h"
#include "engine/net/Reachability.h"
#include "engine/object/Entity.h"
#include "engine/ui/Widgets.h"
#include "game/ads/Advertisements.h"
#include "game/promo/FeedText.h"
#include "game/promo/Get_Data_From_Server.h"
#include "game/promo/PromoSettings.h"

namespace game {

namespace {
bool online() { return engine::networkReachability() != engine::NetworkReachability::NotReachable; }
}  // namespace

void Custom_Interstitial::reflect(engine::TypeBuilder<Custom_Interstitial>& t) {
    t.field("TimerImageObj", &Custom_Interstitial::TimerImageObj)
        .field("inst_bg", &Custom_Interstitial::inst_bg)
        .field("inst_images", &Custom_Interstitial::inst_images)
        .field("links", &Custom_Interstitial::links)
        .field("server_obj", &Custom_Interstitial::server_obj)
        .method("Show_Custom_Interstitial", &Custom_Interstitial::Show_Custom_Interstitial)
        .method("open_game", &Custom_Interstitial::open_game)
        .method("close_btn", &Custom_Interstitial::close_btn)
        .method("open_privacy", &Custom_Interstitial::open_privacy);
}

void Custom_Interstitial::onStart() {
    random_number_for_links = Get_Data_From_Server::inst_random_no;
    // A show writes downloaded links over entries of links, so the scene's values are kept here
    // for open_game to fall back on.
    sceneLinks_ = links;
    hideAd();
    if (Get_Data_From_Server* feed = Get_Data_From_Server::find(world())) server_obj = feed;
}

void Custom_Interstitial::onActivate() {
    // Looked up at each activation as well as at start; when no feed is found, the reference
    // already held stays.
    if (Get_Data_From_Server* feed = Get_Data_From_Server::find(world())) server_obj = feed;
    Advertisements::On_Show_Custom_Interstitial.add(this, &Custom_Interstitial::Show_Custom_Interstitial);
}

void Custom_Interstitial::onDeactivate() {
    Advertisements::On_Show_Custom_Interstitial.remove(this, &Custom_Interstitial::Show_Custom_Interstitial);
}

bool Custom_Interstitial::showing() const { return inst_bg && inst_bg->entity().activeSelf(); }

void Custom_Interstitial::hideAd() {
    if (inst_bg) inst_bg->entity().setActive(false);
}

void Custom_Interstitial::Show_Custom_Interstitial() {
    // Without a network an ad still on screen is taken down too, and TimerImageObj is left as it
    // was.
    if (!online()) {
        hideAd();
        return;
    }
    if (TimerImageObj) TimerImageObj->setActive(true);
    Get_Data_From_Server* feed = server_obj.get();
    // The count of downloaded images serves as the slot. With 4 slots, a count of 0 gives slot 0,
    // which is the scene's own picture, a count of 3 gives slot 3, and a count of 5 gives a random
    // slot from 1 to 4.
    int k = Get_Data_From_Server::inst_counter;
    const int slots = feed ? feed->how_many_inst_games_have_to_fetch : 4;
    if (k > slots) k = engine::Random::range(1, slots + 1);
    // Picture and link are used as a pair, so the slot must exist in both lists.
    if (k >= static_cast<int>(inst_images.size()) || k >= static_cast<int>(links.size())) {
        engine::log::error("House interstitial on " + entity().name() + " has no slot " + std::to_string(k) +
                           ", showing slot 0");
        k = 0;
    }
    random_number_for_links = k;
    // Link and picture are replaced together or not at all, so the tap target keeps matching the
    // image. The feed leaves its slot 0 empty, so k = 0 never gets past this test and empty scene
    // lists are not indexed below.
    if (feed && !feed->linkOfSlot(k).empty() && feed->imageOfSlot(k)) {
        const std::string& link = feed->linkOfSlot(k);
        const std::string promoted = feed_text::promotedPackage(link);
        // A link without a package id passes. One that names this game's own package leaves the
        // slot's present content in place.
        if (promoted.empty() || promoted != promoSettings(world()).package_id) {
            links[static_cast<std::size_t>(k)] = link;
            inst_images[static_cast<std::size_t>(k)] = PromoPicture{{}, feed->imageOfSlot(k)};
        }
    }
    if (!inst_bg) {
        engine::log::error("House interstitial on " + entity().name() + " has no inst_bg");
        return;
    }
    inst_bg->entity().setActive(true);
    // Slot 0 may be missing too when the scene lists no pictures; the ad is then up with whatever
    // inst_bg already showed.
    if (k >= static_cast<int>(inst_images.size())) return;
    const PromoPicture& picture = inst_images[static_cast<std::size_t>(k)];
    picture.showOn(*inst_bg);
    // Which picture went up, so a run can tell the feed's from the scene's without looking at the screen.
    engine::trace::event("house_ad", {{"ad", "interstitial"}, {"slot", std::int64_t{k}},
                                      {"picture", picture.texture ? std::string_view("downloaded") : std::string_view(picture.sprite)}});
}

void Custom_Interstitial::open_game() {
    const std::size_t k = static_cast<std::size_t>(random_number_for_links);
    // The scene's link is tried only when the first one did not open and the two differ, since
    // repeating the same link would gain nothing. A negative slot turns into a huge index and
    // fails the range test.
    if (k < links.size() && !engine::links::open(links[k]) && k < sceneLinks_.size() && sceneLinks_[k] != links[k]) {
        engine::log::warning("House interstitial: opening the scene's link of slot " + std::to_string(k) + " instead");
        engine::links::open(sceneLinks_[k]);
    }
    hideAd();
}

void Custom_Interstitial::close_btn() { hideAd(); }

void Custom_Interstitial::open_privacy() {
    const std::string& page = promoSettings(world()).sponsored_privacy_page;
    if (page.empty())
        engine::log::warning("House interstitial: no privacy page is configured");
    else
        engine::links::open(page);
    hideAd();
}

}  // namespace game
