#include "engine/core/Random.h"

#include "engine/core/Resets.h"

namespace engine {

Pcg32::Pcg32(std::uint64_t seed, std::uint64_t stream) : inc_((stream << 1u) | 1u) {
    next();
    state_ += seed;
    next();
}

std::uint32_t Pcg32::next() {
    const std::uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

std::uint32_t Pcg32::below(std::uint32_t bound) {
    if (bound == 0) return 0;
    // Lemire's multiply-and-reject: unbiased with at most a rare retry.
    std::uint64_t m = static_cast<std::uint64_t>(next()) * bound;
    auto low = static_cast<std::uint32_t>(m);
    if (low < bound) {
        const std::uint32_t threshold = (0u - bound) % bound;
        while (low < threshold) {
            m = static_cast<std::uint64_t>(next()) * bound;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return static_cast<std::uint32_t>(m >> 32u);
}

namespace {
struct Generator {
    std::uint64_t seed = 0;
    Pcg32 pcg{0};
};
Generator& generator() {
    static Generator g;
    return g;
}

// A fresh run or test draws the same numbers as any other that did not seed.
[[maybe_unused]] const bool registered = resets::add("random", [] { Random::seed(0); });
}  // namespace

void Random::seed(std::uint64_t seed) {
    generator().seed = seed;
    generator().pcg = Pcg32(seed);
}

std::uint64_t Random::currentSeed() { return generator().seed; }

std::uint32_t Random::next() { return generator().pcg.next(); }

int Random::range(int min, int max) {
    if (max <= min) return min;
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(static_cast<std::int64_t>(min) + generator().pcg.below(span));
}

float Random::value() {
    // 24 bits fill a float's mantissa exactly; dividing by 2^24 - 1 makes both ends reachable.
    return static_cast<float>(next() >> 8u) / 16777215.0f;
}

float Random::range(float min, float max) { return min + (max - min) * value(); }

}  // namespace engine
