/*
 * Builds store addresses from ids and hands finished pages to the engine to open. The builders
 * share page(), which returns an empty string for a rejected id, and open() turns that into a
 * logged false, so callers can chain the two without a check between them.
 */
#include "game/promo/StorePages.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/net/Links.h"

namespace game::store_pages {

namespace {
bool plainId(std::string_view id) {
    // The empty test is needed because all_of is true for an empty range.
    return !id.empty() && std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_';
    });
}

std::string page(std::string_view prefix, std::string_view id, std::string_view suffix = "") {
    // "a.b_1" passes, while "a.b&x=1" stops at '&' and gives an empty page.
    if (!plainId(id)) {
        engine::log::warning("No store page for the id '" + std::string(id) + "': not a plain store id");
        return {};
    }
    return std::string(prefix) + std::string(id) + std::string(suffix);
}
}  // namespace

std::string googlePlay(std::string_view packageId) {
    return page("https://play.google.com/store/apps/details?id=", packageId);
}
std::string appStore(std::string_view appId) { return page("itms-apps://itunes.apple.com/app/id", appId); }
std::string amazon(std::string_view packageId, bool showAll) {
    return page("amzn://apps/android?p=", packageId, showAll ? "&showAll=1" : "");
}

bool open(const std::string& page) {
    if (page.empty()) {
        engine::log::warning("No page to open");
        return false;
    }
    return engine::links::open(page);
}

}  // namespace game::store_pages
