// The game's own level 1 with only the player: what a frame costs and how often it asks the heap, while the
// player walks and while it jumps. Every heap request counts, from C++ and C code alike (Bullet, SQLite and
// the C libraries allocate with malloc), so "allocs/frame" is the whole truth. Figures are printed, never
// asserted.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstddef>
#include <memory>

#include "engine/data/Resources.h"
#include "engine/world/World.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/UISystem.h"
#include "game/input/InputManager.h"
#include "game/registry.h"

namespace {
std::atomic<std::uint64_t> heapRequests{0};
}

// glibc's own entry points, which the replacements below hand every request to.
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);

void* malloc(std::size_t n) {
    heapRequests.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(n);
}
void* calloc(std::size_t count, std::size_t n) {
    heapRequests.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, n);
}
void* realloc(void* p, std::size_t n) {
    heapRequests.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, n);
}
void* aligned_alloc(std::size_t alignment, std::size_t n) {
    heapRequests.fetch_add(1, std::memory_order_relaxed);
    return __libc_memalign(alignment, n);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t n) {
    heapRequests.fetch_add(1, std::memory_order_relaxed);
    *out = __libc_memalign(alignment, n);
    return *out ? 0 : 12;  // ENOMEM
}
void free(void* p) { __libc_free(p); }
}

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
    const auto before = heapRequests.load();
    for (auto _ : state) {
        if (jumpEvery && frames % static_cast<std::uint64_t>(jumpEvery) == 0)
            game::InputManager::CombatInputEvent(game::INPUTACTION::JUMP);
        level.frame(frames++);
    }
    state.counters["allocs/frame"] = static_cast<double>(heapRequests.load() - before) / static_cast<double>(frames);
    state.counters["x real time"] = benchmark::Counter(static_cast<double>(frames) / 60.0, benchmark::Counter::kIsRate);
}

void BM_LevelFrameWalking(benchmark::State& state) { run(state, 0); }
BENCHMARK(BM_LevelFrameWalking)->Unit(benchmark::kMicrosecond);

void BM_LevelFrameJumpingEverySecond(benchmark::State& state) { run(state, 60); }
BENCHMARK(BM_LevelFrameJumpingEverySecond)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
