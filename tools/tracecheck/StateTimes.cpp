#include "tools/tracecheck/StateTimes.h"

#include <array>
#include <cstdio>
#include <limits>

namespace tracecheck {

namespace {
struct Limit {
    std::string_view state;
    double enemy;   // seconds
    double player;  // seconds; a guard the player holds has none
};
constexpr double none = std::numeric_limits<double>::infinity();

// Each limit is the longest stay the content gives the state, with room to spare, so that only a unit that
// is stuck goes over it.
constexpr std::array<Limit, 17> limits = {{
    // Attacks end with their clip: the longest is 0.9 s (HeavySlam), the player's at most 1.4 s (the sword
    // special); each move of a chain counts on its own.
    {"PUNCH", 2.0, 2.0},
    {"KICK", 2.0, 2.0},
    {"ATTACK", 2.0, 2.0},
    {"JUMPKICK", 2.0, 2.0},
    {"GROUNDPUNCH", 2.0, 2.0},
    {"GROUNDKICK", 2.0, 2.0},
    {"USEWEAPON", 2.0, 2.0},
    {"THROW", 2.0, 2.0},
    {"PICKUPITEM", 2.0, 2.0},
    // A jump is in the air for about a second; the landing is a moment.
    {"JUMPING", 3.0, 3.0},
    {"LAND", 2.0, 2.0},
    // A blow's reaction lasts hitRecoveryTime (0.4 s, up to 1.5 times that when varied). An enemy's block is
    // its 0.4 s clip, which every blocked blow of a chain starts again; the player's lasts as long as the
    // guard is held.
    {"HIT", 2.0, 2.0},
    {"DEFEND", 4.0, none},
    // A flight takes a second or two, and each of its phases (leaving the ground, rising, falling) is cut
    // off after 3 s: a body that reaches that is held by something. The player's includes the half-second
    // slide.
    {"KNOCKDOWN", 3.0, 3.5},
    // The slide (half a second) and the lying time (KnockdownTimeout 1.2 s, up to 1.5 times that when varied).
    {"KNOCKDOWNGROUNDED", 4.0, 4.0},
    // A ground hit lies KnockdownTimeout and stands up for standUpTime (1.1 s), and every ground attack
    // starts the lying anew; standing up alone is standUpTime (the player's 0.8 s).
    {"GROUNDHIT", 6.0, 6.0},
    {"STANDUP", 3.0, 3.0},
}};
}  // namespace

std::optional<double> stateLimit(std::string_view state, bool enemy) {
    for (const Limit& limit : limits)
        if (limit.state == state) {
            const double seconds = enemy ? limit.enemy : limit.player;
            return seconds == none ? std::nullopt : std::optional<double>(seconds);
        }
    return std::nullopt;
}

void StateTimes::leave(const std::string& unit, const Held& held, double now, std::vector<Violation>& out) const {
    const std::optional<double> limit = stateLimit(held.state, enemies_.contains(unit));
    const double stay = now - held.since;
    if (!limit || stay <= *limit) return;
    char text[160];
    std::snprintf(text, sizeof text, " stays in %s for %.2f s, more than its %.1f s", held.state.c_str(), stay, *limit);
    out.push_back({held.line, unit + text});
}

void StateTimes::see(const TraceEvent& e, std::vector<Violation>& out) {
    const std::string kind = e.kind();
    if (kind == "spawn") enemies_.insert(e.text("unit"));
    // A move chained on inside its state (a combo's next blow, the strikes after a special) is a move of its
    // own: the limit holds each move, not the chain.
    if (kind == "attack")
        if (const auto it = units_.find(e.text("unit")); it != units_.end()) it->second = Held{it->second.state, e.time(), e.line};
    // A unit's death ends its states: the dead lie as they fell for as long as the run goes on.
    if (kind != "state" && kind != "destroy" && kind != "death") return;
    const std::string unit = e.text("unit");
    if (const auto it = units_.find(unit); it != units_.end()) {
        leave(unit, it->second, e.time(), out);
        units_.erase(it);
    }
    if (kind == "state") units_.emplace(unit, Held{e.text("state"), e.time(), e.line});
}

void StateTimes::finish(double endTime, std::vector<Violation>& out) {
    for (const auto& [unit, held] : units_) leave(unit, held, endTime, out);
    units_.clear();
}

}  // namespace tracecheck
