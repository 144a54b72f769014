#pragma once
// Invariants over one run's fight trace and its report: the level ended once, the kills add up, the enemy
// registry never let more enemies engage than its slots, and no unit got stuck in one state.
#include <cstddef>
#include <istream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tracecheck {

struct Violation {
    std::size_t line;  // the trace line it was seen at; 0 when it is about the run as a whole
    std::string what;
};

// A trace line or a report field that cannot be read: the run cannot be judged.
struct BadInput : std::runtime_error {
    BadInput(std::size_t at, const std::string& what) : std::runtime_error(what), line(at) {}
    std::size_t line;  // 0 for the report
};

// Every violation, in the order of the trace, then those about the run as a whole.
std::vector<Violation> check(std::istream& trace, const nlohmann::json& report);

}  // namespace tracecheck
