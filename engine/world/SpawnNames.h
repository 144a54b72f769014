#pragma once
// Names for spawned copies, unique within the run: the first copy of a name keeps it, later ones get
// " 2", " 3", ... , so a trace or a report tells two copies of one template apart.
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

class SpawnNames {
public:
    // A name no earlier call returned: `name` itself the first time, else the next free "name N".
    std::string give(std::string_view name);

private:
    bool taken(std::string_view name) const;

    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    // Each name given as it stood, with the suffix its next copy tries: "Brawler" → 4 means "Brawler",
    // "Brawler 2" and "Brawler 3" are given. One entry per distinct name, so spawning the same templates
    // again and again adds nothing here.
    std::unordered_map<std::string, int, Hash, std::equal_to<>> nextSuffix_;
};

}  // namespace engine
