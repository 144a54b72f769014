#pragma once
// How many enemies engage the player at once, against the registry's slots. The registry hands out the
// slots at its recounts: after every enemy death and a moment after each wave starts. Between them an
// enemy engages only by taking a slot from another (struck while keeping its distance). Two things engage
// enemies without a slot until the next recount, and are allowed: a new enemy starts engaging (the
// tactic's default) before the recount has placed it, and a special move that sends every enemy in.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tools/tracecheck/TraceCheck.h"
#include "tools/tracecheck/TraceEvent.h"

namespace tracecheck {

class EngageSlots {
public:
    explicit EngageSlots(int slots) : slots_(slots) {}

    void frameStarts(double time);
    void see(const TraceEvent& e);
    void frameEnds(std::size_t line, std::uint64_t frame, std::vector<Violation>& out);

private:
    struct Enemy {
        bool engaged = true;  // every enemy starts engaging
        bool slotless = true; // engaging without a slot from a recount, as the rules allow until the next one
    };
    void recount();

    int slots_;
    std::map<std::string, Enemy> living_;
    std::optional<double> waveRecountAt_;
    bool sweepThisFrame_ = false;
    bool over_ = false;
};

}  // namespace tracecheck
