// The game's own level 1 with only the player: what a frame costs and how often it asks the heap, while the
// player walks and while it jumps; every heap request counts (HeapCount.h). Figures are printed, never
// asserted.
#include <benchmark/benchmark.h>

#include <memory>

#include "HeapCount.h"
#include "engine/data/Resources.h"
#include "engine/world/World.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/UISystem.h"
#include "game/input/InputManager.h"
#include "game/registry.h"

namespace {

const engine::Name leftRight("Joypad Left-Right");

struct Level {
    engine::Resources resources{VEXTRAL_CONTENT_DIR};
    std::unique_ptr<engine::PrefStore> prefs = engine::PrefStore::inMemory();
    std::unique_ptr<engine::World> world;
    Level() {
        game::registerGameTypes();
        world = std::make_unique<engine::World>(resources, *prefs);
        world->scenes().loadNow("1");
        world->runFrame(1.0 / 60);
        engine::UISystem::of(*world).click("start_btn");
        for (int i = 0; i < 240; ++i) frame(i);  // music started, caches warm
    }
    // The player walks to and fro across the arena, two seconds each way.
    void frame(std::uint64_t n) {
        world->input().setAxis(leftRight, (n / 120) % 2 ? 1.0f : -1.0f);
        world->runFrame(1.0 / 60);
    }
};

void run(benchmark::State& state, int jumpEvery) {
    Level level;
    std::uint64_t frames = 0;
    const auto before = heap_count::requests.load();
    for (auto _ : state) {
        if (jumpEvery && frames % static_cast<std::uint64_t>(jumpEvery) == 0)
            game::InputManager::CombatInputEvent(game::INPUTACTION::JUMP);
        level.frame(frames++);
    }
    state.counters["allocs/frame"] = static_cast<double>(heap_count::requests.load() - before) / static_cast<double>(frames);
    state.counters["x real time"] = benchmark::Counter(static_cast<double>(frames) / 60.0, benchmark::Counter::kIsRate);
}

void BM_LevelFrameWalking(benchmark::State& state) { run(state, 0); }
BENCHMARK(BM_LevelFrameWalking)->Unit(benchmark::kMicrosecond);

void BM_LevelFrameJumpingEverySecond(benchmark::State& state) { run(state, 60); }
BENCHMARK(BM_LevelFrameJumpingEverySecond)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
