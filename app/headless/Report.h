#pragma once
// What a run leaves behind for tests and bug reports: a JSON document of the world at exit. Only what
// exists is reported; nothing is filled in.
#include <string>

#include <nlohmann/json.hpp>

namespace engine {
class World;
}

namespace app {

nlohmann::json buildReport(engine::World& world, unsigned long long frames);
// Writes it to the file (or "-": standard output); nothing for an empty path. False, with a message,
// when the file cannot be written.
bool writeReport(const std::string& path, const nlohmann::json& report);

}  // namespace app
