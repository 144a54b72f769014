#pragma once
// What a run leaves behind for tests and bug reports: a JSON document of the world at exit. Only what
// exists is reported; nothing is filled in.
#include <nlohmann/json.hpp>

namespace engine {
class World;
}

namespace app {

nlohmann::json buildReport(engine::World& world, unsigned long long frames);

}  // namespace app
