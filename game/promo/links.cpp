/*
 * Fills a static table of links from the component's fields and answers which page to open. apply
 * runs at creation and again at start, so the values of the component that ran last stand. The
 * getters fall back to the promotion settings while their table entry is empty.
 */
#include "game/promo/links.h"

#include "engine/core/Resets.h"
#include "engine/data/Reflect.h"
#include "engine/services/Platform.h"
#include "game/promo/PromoSettings.h"
#include "game/promo/StorePages.h"

namespace game {

std::string links::rate_us_link;
std::string links::more_games_link;
std::string links::more_games_link1;
std::string links::privacy_link;

namespace {
// Defined only for its initializer, which registers resetTable with the engine's resets during
// static initialization.
[[maybe_unused]] const bool registered = engine::resets::add("links", &links::resetTable);
}

void links::resetTable() {
    rate_us_link.clear();
    more_games_link.clear();
    more_games_link1.clear();
    privacy_link.clear();
}

void links::reflect(engine::TypeBuilder<links>& t) {
    t.field("plate_form", &links::plate_form_is)
        .field("android_app_link", &links::android_app_link)
        .field("android_more_games", &links::android_more_games)
        .field("ios_rate_app", &links::ios_rate_app)
        .field("ios_more_app", &links::ios_more_app)
        .field("amazon_app_link", &links::amazon_app_link)
        .field("amazon_more_games", &links::amazon_more_games);
}

void links::onCreate() { apply(true); }
// Passing false leaves more_games_link1 as it was in the android branch; the iOS block below sets
// it on both calls.
void links::onStart() { apply(false); }

void links::apply(bool alsoSecondMoreGames) {
    if (plate_form_is == plate_form::android) {
        rate_us_link = android_app_link;
        more_games_link = android_more_games;
        if (alsoSecondMoreGames) more_games_link1 = android_more_games;
    } else {
        // This branch doesn't touch more_games_link1, so moreGamesPage uses the settings unless
        // something else has filled it.
        rate_us_link = amazon_app_link;
        more_games_link = amazon_more_games;
    }
    // Runs after the choice above and overrides it, so on iOS plate_form_is has no effect on the
    // result. An id that appStore rejects gives an empty link, which sends moreGamesPage back to
    // the settings.
    if (engine::platform::facts().kind == engine::PlatformKind::Ios) {
        rate_us_link = store_pages::appStore(ios_rate_app);
        more_games_link = store_pages::appStore(ios_more_app);
        more_games_link1 = more_games_link;
    }
}

std::string links::moreGamesPage(engine::World& world) {
    return more_games_link1.empty() ? promoSettings(world).developer_page : more_games_link1;
}

std::string links::privacyPage(engine::World& world) {
    return privacy_link.empty() ? promoSettings(world).privacy_page : privacy_link;
}

}  // namespace game
