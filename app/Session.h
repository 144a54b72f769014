#pragma once
// What every run of the game sets up the same way, window or headless: the platform facts, the seed,
// the content, the preference store, analytics, the input script and the first scene.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/Options.h"
#include "engine/data/Resources.h"
#include "engine/input/InputScript.h"
#include "engine/world/World.h"
#include "engine/prefs/PrefStore.h"

namespace app {

struct Session {
    std::uint64_t seed = 0;
    std::unique_ptr<engine::Resources> resources;
    std::unique_ptr<engine::PrefStore> prefs;
    std::unique_ptr<engine::InputScript> script;  // null without --input
    std::unique_ptr<engine::World> world;
    std::uint64_t frameLimit = 0;                 // 0: no limit
};

// The session, or nothing after a one-line message on stderr (exit code 2).
std::optional<Session> openSession(const Options& options, std::uint64_t defaultFrameLimit);
bool writeFile(const std::string& path, const std::string& text);

}  // namespace app
