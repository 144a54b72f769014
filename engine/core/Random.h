#pragma once
// The one random generator of the process. Seeded once per run (the seed is part of a replay), so every
// random choice of the game is reproducible from the seed and the input.
#include <cstdint>

namespace engine {

class Random {
public:
    static void seed(std::uint64_t seed);
    static std::uint64_t currentSeed();

    // Integers from min up to, but not including, max; min when the range is empty.
    static int range(int min, int max);
    // Floats from min to max, both included.
    static float range(float min, float max);
    // A float in [0, 1], both included.
    static float value();
    // Raw 32 random bits.
    static std::uint32_t next();
};

// PCG32: small, fast and the same on every platform (the standard distributions are not).
class Pcg32 {
public:
    explicit Pcg32(std::uint64_t seed = 0, std::uint64_t stream = 54);
    std::uint32_t next();
    // Uniform in [0, bound) without modulo bias; bound 0 gives 0.
    std::uint32_t below(std::uint32_t bound);

private:
    std::uint64_t state_ = 0;
    std::uint64_t inc_ = 0;
};

}  // namespace engine
