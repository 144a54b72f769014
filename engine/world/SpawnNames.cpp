#include "engine/world/SpawnNames.h"

#include <charconv>

namespace engine {

bool SpawnNames::taken(std::string_view name) const {
    if (nextSuffix_.contains(name)) return true;
    // Or given as a later copy's name: "base N", N written without leading zeros.
    const std::size_t space = name.rfind(' ');
    if (space == std::string_view::npos || space + 1 == name.size() || name[space + 1] == '0') return false;
    int n = 0;
    const std::string_view digits = name.substr(space + 1);
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    if (ec != std::errc() || end != digits.data() + digits.size()) return false;
    const auto base = nextSuffix_.find(name.substr(0, space));
    return base != nextSuffix_.end() && n >= 2 && n < base->second;
}

std::string SpawnNames::give(std::string_view name) {
    if (!taken(name)) {
        nextSuffix_.emplace(std::string(name), 2);
        return std::string(name);
    }
    // The name may be taken only as a later copy's ("Brawler 2" of "Brawler"); its own copies count from here.
    auto it = nextSuffix_.find(name);
    if (it == nextSuffix_.end()) it = nextSuffix_.emplace(std::string(name), 2).first;
    // A later copy's name may be one a template carries ("Brawler 5"): skip it.
    for (;;) {
        std::string candidate = std::string(name) + " " + std::to_string(it->second);
        const bool free = !taken(candidate);  // judged before the count moves past it
        ++it->second;
        if (free) return candidate;
    }
}

}  // namespace engine
