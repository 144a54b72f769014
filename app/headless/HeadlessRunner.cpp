#include "app/headless/HeadlessRunner.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/demo/DemoComponents.h"
#include "app/headless/Report.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Random.h"
#include "engine/data/Resources.h"
#include "engine/input/InputScript.h"
#include "engine/object/World.h"
#include "engine/prefs/PrefStore.h"
#include "engine/services/Analytics.h"
#include "engine/services/Platform.h"
#include "game/registry.h"

namespace app {

namespace fs = std::filesystem;

namespace {
// Without --frames or --seconds a run ends after this many frames, or earlier when the script quits.
constexpr std::uint64_t defaultFrames = 600;

bool writeFile(const std::string& path, const std::string& text) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    return std::fclose(f) == 0 && ok;
}

std::uint64_t seedFromClock() {
    return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}
}  // namespace

int runHeadless(const Options& o) {
    const fs::path contentDir = o.contentDir.empty() ? fs::path(VEXTRAL_CONTENT_DIR) : fs::path(o.contentDir);
    if (!fs::is_directory(contentDir)) {
        std::fprintf(stderr, "vextral: no content folder at %s\n", contentDir.c_str());
        return 2;
    }
    const fs::path dataDir = o.dataDir.empty() ? engine::paths::userDataDir() : fs::path(o.dataDir);

    std::unique_ptr<engine::InputScript> script;
    if (!o.inputScript.empty()) {
        std::string error;
        auto loaded = engine::InputScript::load(o.inputScript, error);
        if (!loaded) {
            std::fprintf(stderr, "vextral: %s\n", error.c_str());
            return 2;
        }
        script = std::make_unique<engine::InputScript>(std::move(*loaded));
    }

    engine::platform::set({o.platform, o.dev});
    const fs::path stateDir = o.dataDir.empty() ? engine::paths::userStateDir() : fs::path(o.dataDir);
    engine::analytics::setFile(stateDir / "analytics.jsonl");

    const std::uint64_t seed = o.seed ? *o.seed : seedFromClock();
    engine::Random::seed(seed);
    game::registerGameTypes();
    registerDemoComponents();

    engine::Resources resources(contentDir);
    auto prefs = engine::PrefStore::open(dataDir / engine::PrefStore::fileName);
    engine::World world(resources, *prefs);
    if (script) world.setInputSource(script.get());

    std::string scene = o.scene;
    if (scene.empty()) {
        if (resources.buildList().empty()) {
            std::fprintf(stderr, "vextral: the build list is empty; name a scene with --scene\n");
            return 2;
        }
        scene = resources.buildList().front();
    }
    if (!world.scenes().loadNow(scene)) {
        std::fprintf(stderr, "vextral: cannot load the scene '%s' (see the log above)\n", scene.c_str());
        return 2;
    }

    std::uint64_t frameLimit = defaultFrames;
    if (o.frames) frameLimit = *o.frames;
    if (o.seconds) frameLimit = static_cast<std::uint64_t>(std::ceil(*o.seconds / o.dt - 1e-9));

    const auto started = std::chrono::steady_clock::now();
    std::uint64_t frames = 0;
    while (frames < frameLimit && !world.quitRequested()) {
        world.runFrame(o.dt);
        ++frames;
    }
    const double realSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    const engine::Time& t = world.time();
    // A report on standard output keeps it clean for the reader; the summary then goes to stderr.
    std::FILE* summary = o.report == "-" ? stderr : stdout;
    std::fprintf(summary, "scene %s (seed %llu): %llu frames, %.2f s of game time, %llu physics steps, %zu entities\n",
                world.scenes().activeScene().name.c_str(), static_cast<unsigned long long>(seed),
                static_cast<unsigned long long>(frames), t.timeAsDouble(),
                static_cast<unsigned long long>(t.physicsStepCount()), world.entityCount());
    if (realSeconds > 0)
        std::fprintf(summary, "simulated %.2f s in %.3f s of real time (%.0fx real time)\n", t.realtimeAsDouble(), realSeconds,
                    t.realtimeAsDouble() / realSeconds);

    const nlohmann::json report = buildReport(world, frames);
    if (report.contains("player")) std::fprintf(summary, "player: %s\n", report["player"].dump().c_str());
    if (!o.report.empty()) {
        const std::string text = report.dump(2) + "\n";
        if (o.report == "-") {
            std::fputs(text.c_str(), stdout);
        } else if (!writeFile(o.report, text)) {
            std::fprintf(stderr, "vextral: cannot write the report to %s\n", o.report.c_str());
            return 2;
        }
    }
    return 0;
}

}  // namespace app
