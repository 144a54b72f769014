#include "engine/world/SpawnNames.h"

namespace engine {

std::string SpawnNames::give(std::string_view name) {
    auto [it, fresh] = nextSuffix_.try_emplace(std::string(name), 2);
    if (fresh) return std::string(name);
    // A later copy's name may already be taken by a template that carries it ("Brawler 2"); skip it.
    for (;;) {
        std::string candidate = std::string(name) + " " + std::to_string(it->second++);
        if (nextSuffix_.try_emplace(candidate, 2).second) return candidate;
    }
}

}  // namespace engine
