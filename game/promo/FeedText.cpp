/*
 * The readers build on split, so an entry's position counts only non-empty pieces, and separators
 * in a row do not shift it. Pieces are copied out, so a result stays valid after the reply is
 * gone.
 */
#include "game/promo/FeedText.h"

#include <algorithm>

namespace game::feed_text {

namespace {
constexpr std::size_t maxCountryBytes = 64;

bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
// Taking unsigned char keeps UTF-8 bytes from 0x80 up from turning negative and counting as below
// 0x20, so accented names pass.
bool isControl(unsigned char c) { return c < 0x20 || c == 0x7f; }
}  // namespace

std::vector<std::string> split(std::string_view text, std::string_view separators) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= text.size()) {
        // When no separator is left, the end is clamped to the text's size, which takes the last
        // piece and then ends the loop. "a,,b" cut at commas gives "a" and "b"; an empty text
        // gives no pieces.
        const std::size_t end = std::min(text.find_first_of(separators, start), text.size());
        if (end > start) out.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

std::vector<std::string> listEntries(std::string_view text) { return split(text, ",\r\n"); }

std::optional<std::string> countryName(std::string_view reply, std::string& why) {
    // For {"countryCode":"SE","country":"Sweden"} the pieces are {, countryCode, SE, country,
    // Sweden and }, so entry 2 is the code and entry 4 the name.
    const std::vector<std::string> e = split(reply, ",:\"");
    if (e.size() < 5) {
        why = "the reply has " + std::to_string(e.size()) + " entries, not a code and a name";
        return std::nullopt;
    }
    // A flat reply has the two-letter code as entry 2; an error object has its status word there instead.
    if (e[2].size() != 2 || !isAsciiLetter(e[2][0]) || !isAsciiLetter(e[2][1])) {
        why = "entry 2 is not a country code";
        return std::nullopt;
    }
    const std::string& name = e[4];
    if (name.size() > maxCountryBytes) {
        why = "the country name is longer than 64 bytes";
        return std::nullopt;
    }
    if (std::any_of(name.begin(), name.end(), [](char c) { return isControl(static_cast<unsigned char>(c)); })) {
        why = "the country name holds control characters";
        return std::nullopt;
    }
    if (name.find_first_not_of(' ') == std::string::npos) {
        why = "the country name is blank";
        return std::nullopt;
    }
    return name;
}

std::string promotedPackage(std::string_view link) {
    // "details?id=com.a.b" is cut into "details?id" and "com.a.b", and the second piece is the
    // answer.
    const std::vector<std::string> parts = split(link, "=");
    return parts.size() > 1 ? parts[1] : std::string();
}

}  // namespace game::feed_text
