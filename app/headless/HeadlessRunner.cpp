#include "app/headless/HeadlessRunner.h"

#include <chrono>
#include <cstdio>

#include "app/Session.h"
#include "app/StopSignals.h"
#include "app/headless/Report.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/world/World.h"

namespace app {

namespace {
// Without --frames or --seconds a run ends after this many frames, or earlier when the script quits
// or a stop signal comes.
constexpr std::uint64_t defaultFrames = 600;

}  // namespace

int runHeadless(const Options& o) {
    int failure = 0;
    auto session = openSession(o, defaultFrames, failure);
    if (!session) return failure;
    engine::World& world = *session->world;
    const std::uint64_t frameLimit = session->frameLimit;
    const std::uint64_t seed = session->seed;

    if (!world.loadFailure().empty()) {
        std::fprintf(stderr, "vextral: %s\n", world.loadFailure().c_str());
        return 2;
    }

    const auto started = std::chrono::steady_clock::now();
    std::uint64_t frames = 0;
    while (frames < frameLimit && !world.quitRequested() && !stopRequested() && world.loadFailure().empty()) {
        // Nothing is drawn, but what the game does after the main camera renders (screen copies) still runs.
        world.runFrame(o.dt, [&world] {
            if (engine::Camera* camera = engine::Camera::main(world)) engine::RenderSystem::of(world).cameraRendered(*camera);
        });
        session->prefs->flushPending();
        ++frames;
    }
    const double realSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const bool traced = session->finishTrace();

    const engine::Time& t = world.time();
    // A report or trace on standard output keeps it clean for the reader; the summary then goes to stderr.
    std::FILE* summary = o.report == "-" || o.trace == "-" ? stderr : stdout;
    std::fprintf(summary, "scene %s (seed %llu): %llu frames, %.2f s of game time, %llu physics steps, %zu entities\n",
                world.scenes().activeScene().name.c_str(), static_cast<unsigned long long>(seed),
                static_cast<unsigned long long>(frames), t.timeAsDouble(),
                static_cast<unsigned long long>(t.physicsStepCount()), world.entityCount());
    if (realSeconds > 0)
        std::fprintf(summary, "simulated %.2f s in %.3f s of real time (%.0fx real time)\n", t.realtimeAsDouble(), realSeconds,
                    t.realtimeAsDouble() / realSeconds);

    const nlohmann::json report = buildReport(world, frames);
    if (report.contains("player")) std::fprintf(summary, "player: %s\n", report["player"].dump().c_str());
    if (!writeReport(o.report, report) || !traced) return 1;
    if (!world.loadFailure().empty()) {
        std::fprintf(stderr, "vextral: %s\n", world.loadFailure().c_str());
        return 2;
    }
    return 0;
}

}  // namespace app
