#include "tools/tracecheck/EngageSlots.h"

#include <array>
#include <string_view>

namespace tracecheck {

namespace {
// The wave system hands out the slots this long after a wave starts, when its enemies have registered.
constexpr double waveRecountDelay = 0.1;
// The timer runs on the frame clock: give it a few frames past its time before holding the count to it.
constexpr double timerSlack = 0.05;
// The player's special moves that send every enemy in at once.
constexpr std::array<std::string_view, 2> sweepingMoves = {"HURRICANE", "SWORDACTION"};
}  // namespace

void EngageSlots::recount() {
    for (auto& [name, enemy] : living_) enemy.slotless = false;
}

void EngageSlots::frameStarts(double time) {
    sweepThisFrame_ = false;
    if (waveRecountAt_ && time >= *waveRecountAt_ + timerSlack) {
        recount();
        waveRecountAt_.reset();
    }
}

void EngageSlots::see(const TraceEvent& e) {
    const std::string kind = e.kind();
    if (kind == "spawn") {
        living_[e.text("unit")] = Enemy{};
    } else if (kind == "tactic") {
        const auto it = living_.find(e.text("unit"));
        if (it == living_.end()) return;
        it->second.engaged = e.text("tactic") == "ENGAGE";
        it->second.slotless = it->second.engaged && sweepThisFrame_;
    } else if (kind == "death") {
        // The dead enemy leaves the registry and the survivors are recounted (its lines come just before).
        if (living_.erase(e.text("unit"))) recount();
    } else if (kind == "destroy") {
        living_.erase(e.text("unit"));
    } else if (kind == "wave" && e.text("what") == "start") {
        waveRecountAt_ = e.time() + waveRecountDelay;
    } else if (kind == "attack" && !living_.contains(e.text("unit"))) {
        for (std::string_view move : sweepingMoves)
            if (e.text("input") == move) sweepThisFrame_ = true;
    }
}

void EngageSlots::frameEnds(std::size_t line, std::uint64_t frame, std::vector<Violation>& out) {
    std::vector<std::string> engaged;
    for (const auto& [name, enemy] : living_)
        if (enemy.engaged && !enemy.slotless) engaged.push_back(name);
    const bool over = static_cast<int>(engaged.size()) > slots_;
    // One report for each stretch over the limit, at the frame it began.
    if (over && !over_) {
        std::string names;
        for (const auto& name : engaged) names += (names.empty() ? "" : ", ") + name;
        out.push_back({line, std::to_string(engaged.size()) + " enemies engage at once at frame " + std::to_string(frame) +
                                 " (" + names + "), more than MaxAttackers " + std::to_string(slots_)});
    }
    over_ = over;
}

}  // namespace tracecheck
