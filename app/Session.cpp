#include "app/Session.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "app/CommandLineSpawns.h"
#include "app/ContentFolder.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Random.h"
#include "engine/core/Text.h"
#include "engine/services/AdNetworks.h"
#include "engine/services/Analytics.h"
#include "engine/services/Platform.h"
#include "game/ads/Advertisements.h"
#include "game/input/ControlBindings.h"
#include "game/meta/game_data.h"
#include "game/meta/preloadingscene.h"
#include "game/registry.h"

namespace app {

namespace fs = std::filesystem;

namespace {
std::uint64_t seedFromClock() {
    return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}
}  // namespace

bool writeFile(const std::string& path, const std::string& text) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    return std::fclose(f) == 0 && ok;
}

std::optional<Session> openSession(const Options& o, std::uint64_t defaultFrameLimit, int& exitCode) {
    exitCode = 2;
    std::string contentError;
    const fs::path contentDir = o.contentDir.empty() ? defaultContentDir(contentError) : fs::path(o.contentDir);
    if (!contentError.empty()) {
        std::fprintf(stderr, "vextral: no content folder: %s; name one with --content\n", contentError.c_str());
        return std::nullopt;
    }
    if (!fs::is_directory(contentDir)) {
        std::fprintf(stderr, "vextral: no content folder at %s\n", engine::text::quote(contentDir.string()).c_str());
        return std::nullopt;
    }
    const fs::path dataDir = o.dataDir.empty() ? engine::paths::userDataDir() : fs::path(o.dataDir);

    Session s;
    if (!o.inputScript.empty()) {
        std::string error;
        auto loaded = engine::InputScript::load(o.inputScript, error);
        if (!loaded) {
            std::fprintf(stderr, "vextral: %s\n", error.c_str());
            return std::nullopt;
        }
        s.script = std::make_unique<engine::InputScript>(std::move(*loaded));
    }
    // Opened before anything is written, so the trace holds the first-run values and the first scene.
    if (!o.trace.empty()) {
        s.trace = TraceFile::open(o.trace);
        if (!s.trace) {
            exitCode = 1;
            return std::nullopt;
        }
    }

    engine::platform::set({o.platform, o.dev});
    const fs::path stateDir = o.dataDir.empty() ? engine::paths::userStateDir() : fs::path(o.dataDir);
    // Logs and analytics live in the state folder, each run appending to the same files.
    if (engine::paths::ensureDir(stateDir)) engine::log::setFile((stateDir / "vextral.log").string());
    engine::analytics::setFile(stateDir / "analytics.jsonl");

    s.seed = o.seed ? *o.seed : seedFromClock();
    engine::Random::seed(s.seed);
    game::registerGameTypes();

    s.resources = std::make_unique<engine::Resources>(contentDir);
    if (const std::string unknown = unknownSpawnTemplate(*s.resources, o.spawns); !unknown.empty()) {
        std::fprintf(stderr, "vextral: --spawn: no template named %s\n", engine::text::quote(unknown).c_str());
        return std::nullopt;
    }
    s.prefs = engine::PrefStore::open(dataDir / engine::PrefStore::fileName);
    s.world = std::make_unique<engine::World>(*s.resources, *s.prefs);
    if (s.trace) s.trace->follow(*s.world);
    const engine::InputBindings* bindings = engine::InputBindings::load(*s.resources);
    if (!bindings) {
        std::fprintf(stderr, "vextral: cannot read the input bindings (see the log above)\n");
        return std::nullopt;
    }
    // The controls page's changes, kept in the store, over the content's defaults.
    engine::InputBindings played = *bindings;
    game::applyStoredBindings(*s.prefs, played);
    s.world->input().setBindings(played);
    if (s.script) s.world->setInputSource(s.script.get());
    if (o.bot) {
        s.bot = std::make_unique<Bot>(*s.world, s.script ? Bot::AtTheEnd::Stay : Bot::AtTheEnd::Quit);
        if (s.script) {
            s.scriptAndBot = std::make_unique<InputPair>(*s.script, *s.bot);
            s.world->setInputSource(s.scriptAndBot.get());
        } else {
            s.world->setInputSource(s.bot.get());
        }
    }
    // Before the first scene, so a run that starts in a level gets its copies too.
    s.commandLineSpawns = spawnInEachLevel(*s.world, o.spawns, o.noWaves);
    if (o.noAds) engine::AdNetworks::of(*s.world).switchOff();

    std::string scene = o.scene;
    if (scene.empty()) {
        if (s.resources->buildList().empty()) {
            std::fprintf(stderr, "vextral: the build list is empty; name a scene with --scene\n");
            return std::nullopt;
        }
        scene = s.resources->buildList().front();
    }
    // The preloading scene writes the first-run values; a run that starts elsewhere gets them first, so no
    // level plays on absent settings (effects at volume 0, no coins).
    const auto& build = s.resources->buildList();
    if (build.empty() || scene != build.front()) {
        game::preloadingscene::writeFirstRunDefaults(
            *s.prefs, game::preloadingscene::defaultCoinsFor(o.dev, /*doNotIncreaseCoins=*/false), false);
        // The preloading scene also starts the ad networks; a level played directly has them as well.
        game::Advertisements::Instance(*s.world).initialise();
    }
    // The level is the run's choice only: game_data keeps it in memory and no preference is written.
    if (o.level) game::game_data::Instance(*s.world).level_no = *o.level;
    if (!s.world->scenes().loadNow(scene)) {
        std::fprintf(stderr, "vextral: cannot load the scene %s (see the log above)\n", engine::text::quote(scene).c_str());
        return std::nullopt;
    }

    s.frameLimit = defaultFrameLimit;
    // With both --frames and --seconds, whichever comes first ends the run.
    if (o.frames) s.frameLimit = *o.frames;
    if (o.secondsAsFrames && (!o.frames || *o.secondsAsFrames < *o.frames)) s.frameLimit = *o.secondsAsFrames;
    return s;
}

}  // namespace app
