#pragma once
// What every run of the game sets up the same way, window or headless: the platform facts, the seed,
// the content, the preference store, analytics, the input script and the first scene.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/Bot.h"
#include "app/InputPair.h"
#include "app/Options.h"
#include "app/TraceFile.h"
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
    std::unique_ptr<Bot> bot;                     // null without --bot; plays the world above
    std::unique_ptr<InputPair> scriptAndBot;      // with both --input and --bot: the script, then the bot
    engine::Subscription commandLineSpawns;       // --spawn
    std::uint64_t frameLimit = 0;                 // 0: no limit
    // Null without --trace. Last, so it stops before the world it reads the moment from goes.
    std::unique_ptr<TraceFile> trace;

    // Closes the trace; false, after a message, when it was not all written (exit code 1).
    bool finishTrace() { return !trace || trace->finish(); }
};

// The session, or nothing after a one-line message on stderr and with `exitCode` set: 1 when the trace
// cannot be opened, 2 for bad content or files.
std::optional<Session> openSession(const Options& options, std::uint64_t defaultFrameLimit, int& exitCode);
bool writeFile(const std::string& path, const std::string& text);

}  // namespace app
