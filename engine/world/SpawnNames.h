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
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    // Every name given so far, with the suffix to try next for copies of it.
    std::unordered_map<std::string, int, Hash, std::equal_to<>> nextSuffix_;
};

}  // namespace engine
