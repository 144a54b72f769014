/*
 * On creation the feed makes sure it is the only one, builds its addresses, sizes its arrays and
 * starts its downloads, which write their results into those arrays as they arrive. Interstitial
 * images and links come separately and are matched by slot: a randomly drawn image number becomes
 * slot 1 and the numbers after it, wrapping at the end, take the next slots.
 * check_more_inst_images later adds one image per call. A failed image or list download is logged
 * and leaves its entries as they were.
 */
#include "game/promo/Get_Data_From_Server.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resets.h"
#include "engine/data/Reflect.h"
#include "engine/net/Http.h"
#include "engine/net/Links.h"
#include "engine/object/Entity.h"
#include "engine/prefs/PrefStore.h"
#include "engine/world/World.h"
#include "game/meta/SavedKeys.h"
#include "game/promo/FeedText.h"
#include "game/promo/PromoSettings.h"

namespace game {

int Get_Data_From_Server::inst_random_no = 0;
int Get_Data_From_Server::inst_counter = 0;
int Get_Data_From_Server::native_random_no = 0;
int Get_Data_From_Server::native_counter = 0;
int Get_Data_From_Server::inst_first_no = 0;

namespace {
// The variable exists for its initialiser alone, which registers resetCounters with the engine;
// the counters are static and outlive any single world.
[[maybe_unused]] const bool registered = engine::resets::add("Get_Data_From_Server", &Get_Data_From_Server::resetCounters);

// The country the ad gates assume when the look-up cannot be made.
constexpr const char* fallbackCountry = "Pakistan";

// The base already ends in a slash, so image 3 of ".../inst/" becomes ".../inst/3.jpg".
std::string imageUrl(const std::string& base, int number) { return base + std::to_string(number) + ".jpg"; }
}  // namespace

void Get_Data_From_Server::resetCounters() {
    inst_random_no = 0;
    inst_counter = 0;
    native_random_no = 0;
    native_counter = 0;
    inst_first_no = 0;
}

// The lower bounds of 1 matter to the arithmetic: slotOfImage divides by total_inst_ads, and the
// random draws need at least one number to choose from.
void Get_Data_From_Server::reflect(engine::TypeBuilder<Get_Data_From_Server>& t) {
    t.field("screen_type_is", &Get_Data_From_Server::screen_type_is)
        .field("account_nature_is", &Get_Data_From_Server::account_nature_is)
        .field("how_many_inst_games_have_to_fetch", &Get_Data_From_Server::how_many_inst_games_have_to_fetch,
               engine::within(1, 64))
        .field("total_inst_ads", &Get_Data_From_Server::total_inst_ads, engine::within(1, 1000))
        .field("total_native_ads", &Get_Data_From_Server::total_native_ads, engine::within(1, 1000))
        .method("check_more_inst_images", &Get_Data_From_Server::check_more_inst_images);
}

const PromoSettings& Get_Data_From_Server::settings() const { return promoSettings(world()); }

// Gives nullptr both when no entity has the tag and when the tagged one lacks this component.
Get_Data_From_Server* Get_Data_From_Server::find(engine::World& world) {
    engine::Entity* e = world.findWithTag(engine::Name(tag));
    return e ? e->getComponent<Get_Data_From_Server>() : nullptr;
}

// Interstitials and icons choose their server separately, the first by account_nature_is and the
// second by account_on_global_server. A missing server, or for icons a missing account code, makes
// the addresses empty, which the fetches take as nothing to do. With account code "ab" the icons
// lie under "/ab/native/" and their list is "native_links_ab.html" in the same place.
void Get_Data_From_Server::reassign_string() {
    const PromoSettings& s = settings();
    const std::string& instServer =
        account_nature_is == account_type::local_account ? s.local_accounts_server : s.global_accounts_server;
    const std::string& iconServer = s.account_on_global_server ? s.global_accounts_server : s.local_accounts_server;
    const std::string instBase = instServer.empty()
                                     ? std::string()
                                     : instServer + (screen_type_is == screen_type::potrait ? "/potrait/inst/" : "/inst/");
    account_name_is = s.account_code;
    inst_images_account_string = instBase;
    inst_links_account_string = instBase.empty() ? std::string() : instBase + "inst_links.html";
    const bool icons = !iconServer.empty() && !s.account_code.empty();
    native_images_account_string = icons ? iconServer + "/" + s.account_code + "/native/" : std::string();
    native_links_account_string =
        icons ? native_images_account_string + "native_links_" + s.account_code + ".html" : std::string();
}

void Get_Data_From_Server::onCreate() {
    // A scene loaded again brings its feed again; the first one already holds the downloads.
    if (Get_Data_From_Server* first = find(world()); first && first != this) {
        // Leaving here, before any download starts or a static is written, keeps the first feed's
        // counters and slot order intact.
        world().destroy(&entity());
        return;
    }
    // This is the tag find looks for, so a feed created later meets this one and steps aside.
    entity().setTag(engine::Name(tag));
    reassign_string();
    entity().persist();

    // One entry more than the count, as slots start at 1: 4 interstitials need entries 0 to 4. The
    // arrays are sized before the sequences start because those write by index.
    top_new_games_links.assign(static_cast<std::size_t>(total_inst_ads) + 1, {});
    Inst_images.assign(static_cast<std::size_t>(how_many_inst_games_have_to_fetch) + 1, {});
    inst_links.assign(Inst_images.size(), {});
    native_links.assign(static_cast<std::size_t>(total_native_ads) + 1, {});
    native_names.assign(native_links.size(), {});
    native_images.assign(native_links.size(), {});

    startSequence(fetchCountry());
    startSequence(fetchIconList());
    startSequence(fetchTopNewGames());

    inst_random_no = engine::Random::range(1, total_inst_ads + 1);
    // The link list and slotOfImage both count from this number, so it is set before either fetch
    // starts, and later image fetches leave it alone.
    inst_first_no = inst_random_no;
    startSequence(fetchInterstitialLinks());
    startInterstitialImage(inst_random_no);

    native_random_no = 1;
    startSequence(fetchIcons());
}

// With 8 images and 6 as the first, image 6 is slot 1, image 8 is slot 3, and image 1 is (1 - 6 +
// 8) % 8 + 1 = 4. Adding the total keeps the left side of % from going negative, which in C++
// would give a negative remainder. The number must lie from 1 to total_inst_ads.
int Get_Data_From_Server::slotOfImage(int number) const {
    return (number - inst_first_no + total_inst_ads) % total_inst_ads + 1;
}

void Get_Data_From_Server::startInterstitialImage(int number) {
    if (inst_images_account_string.empty()) return;
    // Raised before the sequence starts, so another request made while this one is under way
    // already counts it; fetchInterstitialImage lowers it again.
    ++instInFlight_;
    startSequence(fetchInterstitialImage(imageUrl(inst_images_account_string, number), number));
}

void Get_Data_From_Server::check_more_inst_images() {
    reassign_string();
    // Downloads still on their way count too, so overlapping requests never fill more slots than there are.
    if (inst_counter + instInFlight_ >= how_many_inst_games_have_to_fetch) return;
    const int next = inst_random_no >= total_inst_ads ? 1 : inst_random_no + 1;
    // Stops once the run of slots is used up. With 8 images, 4 slots and 6 as the first, images 6,
    // 7, 8 and 1 are fetched; the next would be 2, whose slot is 5. This holds even if one of the
    // four failed and inst_counter stayed at 3, so no image lands outside the slots.
    if (slotOfImage(next) > how_many_inst_games_have_to_fetch) return;
    inst_random_no = next;
    startInterstitialImage(inst_random_no);
}

const std::string& Get_Data_From_Server::linkOfSlot(int k) const {
    // A static string, because the function returns a reference and needs something that outlives
    // the call for a slot out of range.
    static const std::string none;
    return k >= 0 && k < static_cast<int>(inst_links.size()) ? inst_links[static_cast<std::size_t>(k)] : none;
}

Get_Data_From_Server::Picture Get_Data_From_Server::imageOfSlot(int k) const {
    return k >= 0 && k < static_cast<int>(Inst_images.size()) ? Inst_images[static_cast<std::size_t>(k)] : nullptr;
}

// The draw covers all numbers from 1 to total_inst_ads, loaded or not, so the result is empty when
// that entry has not arrived or its link was refused.
std::string Get_Data_From_Server::randomTopNewGamesLink() const {
    const int r = engine::Random::range(1, total_inst_ads + 1);
    return r < static_cast<int>(top_new_games_links.size()) ? top_new_games_links[static_cast<std::size_t>(r)] : "";
}

// On success the value returned by checkLink is stored rather than the text received. A refused
// link comes back empty and still takes up its slot, so the links after it keep their numbers.
std::string Get_Data_From_Server::checkedLink(const std::string& link, const std::string& list) const {
    std::string why;
    if (auto ok = engine::checkLink(link, why)) return *ok;
    engine::log::warning("Promotion feed: refused a link of " + list + ": " + why);
    return {};
}

// The two ways to fail end differently: a failed request overwrites the stored country with the
// fallback, while a reply that arrives but cannot be read leaves the stored country alone.
engine::Sequence Get_Data_From_Server::fetchCountry() {
    const std::string& service = settings().geolocation_service;
    if (service.empty()) co_return;  // no service configured: the country stays as stored
    auto request = engine::http::getText(service + "/json/", settings().limits(settings().max_list_bytes));
    while (!request->done()) co_await engine::next_frame();
    engine::PrefStore& prefs = world().prefs();
    if (!request->ok()) {
        engine::log::warning("Promotion feed: the country look-up failed (" + request->error() + "), assuming " +
                             fallbackCountry);
        prefs.setString(keys::which_country, fallbackCountry);
        co_return;
    }
    std::string why;
    if (auto country = feed_text::countryName(request->text(), why))
        prefs.setString(keys::which_country, *country);
    else
        engine::log::warning("Promotion feed: the country reply is unusable, the stored country stays: " + why);
}

engine::Sequence Get_Data_From_Server::fetchInterstitialLinks() {
    if (inst_links_account_string.empty()) co_return;
    auto request = engine::http::getText(inst_links_account_string, settings().limits(settings().max_list_bytes));
    while (!request->done()) co_await engine::next_frame();
    if (!request->ok()) {
        engine::log::warning("Promotion feed: the interstitial link list failed: " + request->error());
        co_return;
    }
    const std::vector<std::string> e = feed_text::listEntries(request->text());
    // Slot 1 holds the link of the first image fetched, the next slots the numbers after it, wrapping.
    int i = inst_first_no - 1;
    // With 8 images, 4 slots and 6 as the first, entries 5, 6, 7 and 0 go to slots 1 to 4, the
    // same slots slotOfImage gives images 6, 7, 8 and 1. dummy_inst_var counts the slots filled so
    // far.
    while (dummy_inst_var < how_many_inst_games_have_to_fetch) {
        const int j = i < total_inst_ads ? i : 0;
        // A list shorter than total_inst_ads ends the filling instead of wrapping early, which
        // would pair links with the wrong images. With 6 entries in the example, only slot 1 gets
        // a link.
        if (j >= static_cast<int>(e.size())) break;
        ++dummy_inst_var;
        inst_links[static_cast<std::size_t>(dummy_inst_var)] = checkedLink(e[static_cast<std::size_t>(j)], "interstitials");
        i = j + 1;
    }
}

// The url is taken by value because the sequence goes on after the call that started it has
// returned, when a reference to the caller's temporary would dangle.
engine::Sequence Get_Data_From_Server::fetchInterstitialImage(std::string url, int number) {
    auto request = engine::http::getImage(url, settings().limits(settings().max_image_bytes));
    while (!request->done()) co_await engine::next_frame();
    // Lowered before the result is looked at, so a failed download gives its place back as well.
    --instInFlight_;
    if (!request->ok()) {
        engine::log::warning("Promotion feed: interstitial image " + std::to_string(number) + " failed: " + request->error());
        co_return;
    }
    const int slot = slotOfImage(number);
    // Inst_images has no entry beyond this slot, so a later one is dropped without being counted.
    if (slot > how_many_inst_games_have_to_fetch) co_return;
    ++inst_counter;
    Inst_images[static_cast<std::size_t>(slot)] = request->texture();
}

engine::Sequence Get_Data_From_Server::fetchIconList() {
    if (native_links_account_string.empty()) co_return;
    auto request = engine::http::getText(native_links_account_string, settings().limits(settings().max_list_bytes));
    while (!request->done()) co_await engine::next_frame();
    if (!request->ok()) {
        engine::log::warning("Promotion feed: the icon list failed: " + request->error());
        co_return;
    }
    // The list holds the links first and the names after them. With 5 icons, entries 0 to 4 are
    // the links of slots 1 to 5 and entries 5 to 9 their names, which are stored as received.
    const std::vector<std::string> e = feed_text::listEntries(request->text());
    const std::size_t n = static_cast<std::size_t>(total_native_ads);
    for (std::size_t k = 0; k < n && k < e.size(); ++k) native_links[k + 1] = checkedLink(e[k], "icons");
    if (e.size() < n) co_return;
    for (std::size_t j = 0; j < n && n + j < e.size(); ++j) native_names[j + 1] = e[n + j];
}

// Icons are fetched one after another, the next request starting only when the last is done. A
// failed icon leaves its entry empty and the loop goes on, so native_random_no tells the last one
// tried and native_counter how many arrived.
engine::Sequence Get_Data_From_Server::fetchIcons() {
    for (int n = 1; n <= total_native_ads; ++n) {
        // Tested on each round because reassign_string, at the end of the round before, may have
        // changed or emptied the address.
        if (native_images_account_string.empty()) co_return;
        native_random_no = n;
        auto request = engine::http::getImage(imageUrl(native_images_account_string, n),
                                              settings().limits(settings().max_image_bytes));
        while (!request->done()) co_await engine::next_frame();
        if (request->ok()) {
            native_images[static_cast<std::size_t>(n)] = request->texture();
            ++native_counter;
        } else {
            engine::log::warning("Promotion feed: icon " + std::to_string(n) + " failed: " + request->error());
        }
        reassign_string();
    }
}

// Reads the same address as fetchInterstitialLinks but keeps the list's own order: entry 0 goes to
// slot 1 whatever image was drawn first.
engine::Sequence Get_Data_From_Server::fetchTopNewGames() {
    if (inst_links_account_string.empty()) co_return;
    auto request = engine::http::getText(inst_links_account_string, settings().limits(settings().max_list_bytes));
    while (!request->done()) co_await engine::next_frame();
    if (!request->ok()) {
        engine::log::warning("Promotion feed: the top new games list failed: " + request->error());
        co_return;
    }
    const std::vector<std::string> e = feed_text::split(request->text(), ",");
    for (std::size_t k = 0; k < static_cast<std::size_t>(total_inst_ads) && k < e.size(); ++k)
        top_new_games_links[k + 1] = checkedLink(e[k], "top new games");
}

}  // namespace game
