// Costs of the engine core: a frame of a populated world, named-message dispatch, sequence resumption.
// Run with `make bench`; figures are printed, never asserted.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/data/Reflect.h"
#include "engine/data/Resources.h"
#include "engine/world/World.h"
#include "engine/prefs/PrefStore.h"

// Counts heap allocations so steady-state frames can show they make none.
namespace {
std::atomic<std::uint64_t> allocations{0};
}
// The replacement pair allocates with malloc and frees with free, which GCC cannot see through.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    ++allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using engine::Component;
using engine::Name;

class Mover : public Component {
public:
    float speed = 1.0f;
    float travelled = 0;
    void onFrame() override { travelled += speed * world().time().deltaTime(); }
    void onPhysicsStep() override { speed = speed > 10.0f ? 1.0f : speed * 1.0001f; }
};

class Receiver : public Component {
public:
    int total = 0;
    void Add(int n) { total += n; }
    static void reflect(engine::TypeBuilder<Receiver>& t) { t.method("Add", &Receiver::Add); }
};

class Waiter : public Component {
public:
    int resumed = 0;
    engine::Sequence loop() {
        for (;;) {
            co_await engine::next_frame();
            ++resumed;
        }
    }
};

struct Fixture {
    engine::Resources resources;
    std::unique_ptr<engine::PrefStore> prefs = engine::PrefStore::inMemory();
    engine::World world{resources, *prefs};
    Fixture() {
        engine::registerComponent<Mover>("BenchMover");
        engine::registerComponent<Receiver>("BenchReceiver");
        engine::registerComponent<Waiter>("BenchWaiter");
    }
};

// One frame with one physics step of 1,000 entities carrying 3 components each.
void BM_FrameOf1000Entities(benchmark::State& state) {
    Fixture f;
    for (int i = 0; i < 1000; ++i) {
        engine::Entity* e = f.world.createEntity("unit");
        for (int c = 0; c < 3; ++c) e->addComponent<Mover>();
    }
    f.world.runFrame(0.02);  // starts
    const auto before = allocations.load();
    std::uint64_t frames = 0;
    for (auto _ : state) {
        f.world.runFrame(0.02);
        ++frames;
    }
    state.counters["allocs/frame"] = static_cast<double>(allocations.load() - before) / static_cast<double>(frames);
    state.counters["components"] = 3000;
}
BENCHMARK(BM_FrameOf1000Entities)->Unit(benchmark::kMicrosecond);

// What a frame costs before any component runs: the floor under every other figure.
void BM_EmptyFrame(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) f.world.runFrame(0.02);
}
BENCHMARK(BM_EmptyFrame);

void BM_NamedMessageDispatch(benchmark::State& state) {
    Fixture f;
    engine::Entity* e = f.world.createEntity("target");
    e->addComponent<Mover>();
    e->addComponent<Mover>();
    auto* r = e->addComponent<Receiver>();
    const Name add("Add");
    const engine::MessageArg arg{1};
    for (auto _ : state) e->sendMessage(add, arg);
    benchmark::DoNotOptimize(r->total);
}
BENCHMARK(BM_NamedMessageDispatch);

// 1,000 sequences each resumed once per frame.
void BM_SequenceResumption(benchmark::State& state) {
    Fixture f;
    std::vector<Waiter*> waiters;
    for (int i = 0; i < 1000; ++i) {
        auto* w = f.world.createEntity("w")->addComponent<Waiter>();
        w->startSequence(w->loop());
        waiters.push_back(w);
    }
    f.world.runFrame(1.0 / 60);
    const auto before = allocations.load();
    std::uint64_t frames = 0;
    for (auto _ : state) {
        f.world.runFrame(1.0 / 60);
        ++frames;
    }
    state.counters["allocs/frame"] = static_cast<double>(allocations.load() - before) / static_cast<double>(frames);
    state.counters["resumes/frame"] = 1000;
    benchmark::DoNotOptimize(waiters.front()->resumed);
}
BENCHMARK(BM_SequenceResumption)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
