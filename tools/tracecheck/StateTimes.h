#pragma once
// How long each unit stays in one state, against the longest stay its content allows: a unit held past it
// is stuck (a reaction whose end never came, an attack that never reported ready). A unit is followed
// from its first state line to its death or the end of its entity.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "tools/tracecheck/TraceCheck.h"
#include "tools/tracecheck/TraceEvent.h"

namespace tracecheck {

// The longest an enemy or the player may stay in a state, in seconds of game time; none for the states a
// unit may hold as long as the fight lets it (standing, walking, dead, the player's guard).
std::optional<double> stateLimit(std::string_view state, bool enemy);

class StateTimes {
public:
    void see(const TraceEvent& e, std::vector<Violation>& out);
    // The run ended at this game time: the states still held are measured up to it.
    void finish(double endTime, std::vector<Violation>& out);

private:
    struct Held {
        std::string state;
        double since;
        std::size_t line;
    };
    void leave(const std::string& unit, const Held& held, double now, std::vector<Violation>& out) const;

    std::map<std::string, Held> units_;
    std::set<std::string> enemies_;  // the units that started as enemies (a spawn line); the rest are players
};

}  // namespace tracecheck
