#pragma once
// The command line of the vextral executable.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/Platform.h"

namespace app {

// --spawn TEMPLATE[@X[,Z]]: a copy of the template at the player's start position + (x, 0, z).
struct SpawnRequest {
    std::string templateName;
    float x = -2, z = 0;  // the player starts facing screen right, which is world -x
};

struct Options {
    bool help = false, version = false;
    bool headless = false;
    std::string scene;  // empty: the build list's first scene
    std::optional<int> level;  // the level the run plays; none: the game's own choice
    std::optional<std::uint64_t> frames;
    std::optional<double> seconds;
    std::optional<std::uint64_t> secondsAsFrames;  // --seconds in frames of --dt, for runs that step by --dt
    double dt = 1.0 / 60.0;
    std::optional<std::uint64_t> seed;
    std::string dataDir;
    std::string contentDir;
    std::string inputScript;
    std::string record;  // the window's input written as a script to replay
    bool bot = false;  // the built-in player plays instead of the devices or a script
    std::string report;  // "-" for standard output
    std::string trace;   // "-" for standard output
    std::string screenshot;
    bool fullscreen = false;
    int width = 1280, height = 720;
    engine::PlatformKind platform = engine::PlatformKind::Desktop;
    bool dev = false;
    std::vector<SpawnRequest> spawns;
    bool noWaves = false;  // levels play without their own waves
    bool noAds = false;    // no ad network has an ad
};

// Nothing, with `error` set to a one-line message, for unknown options, bad values or options that
// cannot go together. Takes `--name value`, `--name=value` and `--` (the end of the options).
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error);
std::string usage();

}  // namespace app
