#pragma once
// Store pages of a package id or App Store id. Ids come from scenes and feeds, so one that holds anything
// but letters, digits, dots and underscores (which could add to the page's query) gives no page.
#include <string>
#include <string_view>

namespace game::store_pages {

// Empty, logged, when the id is not a plain store id.
std::string googlePlay(std::string_view packageId);
std::string appStore(std::string_view appId);
std::string amazon(std::string_view packageId, bool showAll = false);

// Opens the page; false, logged, when there is none or it cannot be opened.
bool open(const std::string& page);

}  // namespace game::store_pages
