#pragma once
// Reading the promotion server's plain-text replies. None of them is trusted: a list entry becomes a link
// only through the link check, and the country only when it looks like a country name.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game::feed_text {

// The text cut at any of `separators`, empty pieces dropped.
std::vector<std::string> split(std::string_view text, std::string_view separators);
// Store links of a link list: commas or line breaks (a CR of a CRLF reply goes too).
std::vector<std::string> listEntries(std::string_view text);
// The country name of a flat geolocation reply (code first, name second); nothing, with `why`, when the
// reply is not of that shape or the name is blank, over 64 bytes or holds control characters.
std::optional<std::string> countryName(std::string_view reply, std::string& why);
// The package id a store link promotes: the part after its first "=" (empty pieces dropped); empty when
// the link has none, so such a link never counts as this game.
std::string promotedPackage(std::string_view link);

}  // namespace game::feed_text
