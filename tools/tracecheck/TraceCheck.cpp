/*
 * Feeds each trace line to three trackers, for the level's outcome, the engaged enemies and the
 * time spent in states, which add their violations to one shared list. A change of frame number
 * closes one engagement count and opens the next. After the last line the open frame is closed,
 * the states still held are measured and the totals are compared with the report. Unreadable input
 * throws BadInput, and the violations gathered so far are lost with it.
 */
#include "tools/tracecheck/TraceCheck.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "tools/tracecheck/EngageSlots.h"
#include "tools/tracecheck/StateTimes.h"
#include "tools/tracecheck/TraceEvent.h"

namespace tracecheck {

namespace {

using nlohmann::json;

// The registry's slots: the wave system's MaxAttackers, one without a wave system.
int slotsOf(const json& report) {
    // Only a missing or null wave gives 1; a wave without a whole MaxAttackers throws.
    const auto wave = report.find("wave");
    if (wave == report.end() || wave->is_null()) return 1;
    const auto slots = wave->find("MaxAttackers");
    if (!wave->is_object() || slots == wave->end() || !slots->is_number_integer())
        throw BadInput(0, "'wave.MaxAttackers' is not a whole number");
    return slots->get<int>();
}

// The result refers into the report and must not outlive it. A field that is present but null
// passes.
const json& field(const json& report, const char* name) {
    const auto it = report.find(name);
    if (it == report.end()) throw BadInput(0, std::string("'") + name + "' is missing");
    return *it;
}

// The level's end and its kills, from the trace's lines and the report.
class Outcome {
public:
    void see(const TraceEvent& e, std::vector<Violation>& out) {
        const std::string kind = e.kind();
        if (kind == "spawn") {
            enemies_.insert(e.text("unit"));
        } else if (kind == "death") {
            const std::string unit = e.text("unit");
            // emplace keeps the first death's line, and a repeat is reported but not counted:
            // enemies a, b and b again make 2 deaths, so a report of 3 kills fails in judge. A
            // unit with no earlier spawn line is not counted either.
            if (const auto [it, first] = deaths_.emplace(unit, e.line); !first)
                out.push_back({e.line, unit + " dies again (its death is at line " + std::to_string(it->second) + ")"});
            else if (enemies_.contains(unit))
                ++enemyDeaths_;
        } else if (kind == "end") {
            if (end_) out.push_back({e.line, "the level ends again (it ended at line " + std::to_string(end_->line) + ")"});
            else end_ = End{e.line, e.flag("won")};
        }
    }
    void judge(const json& report, std::vector<Violation>& out) const {
        const json& outcome = field(report, "outcome");
        if (!outcome.is_null() && outcome != "won" && outcome != "lost") throw BadInput(0, "'outcome' is not won, lost or null");
        const json& kills = field(report, "kills");
        if (!kills.is_number_integer()) throw BadInput(0, "'kills' is not a whole number");

        if (!end_) out.push_back({0, "the level did not end: the trace has no 'end'"});
        if (outcome.is_null()) out.push_back({0, "the report's outcome is null: the level did not end"});
        // Needs a result from both sides, since a missing one is already reported above.
        if (end_ && !outcome.is_null() && (outcome == "won") != end_->won)
            out.push_back({end_->line, std::string("the trace's end says ") + (end_->won ? "won" : "lost") +
                                           " but the report's outcome is " + outcome.get<std::string>()});
        if (kills.get<int>() != enemyDeaths_)
            out.push_back({0, "the report counts " + std::to_string(kills.get<int>()) + " kills but " +
                                  std::to_string(enemyDeaths_) + " enemies died in the trace"});
    }

private:
    struct End {
        std::size_t line;
        bool won;
    };
    std::set<std::string> enemies_;
    std::map<std::string, std::size_t> deaths_;
    int enemyDeaths_ = 0;
    std::optional<End> end_;
};

}  // namespace

std::vector<Violation> check(std::istream& trace, const json& report) {
    if (!report.is_object()) throw BadInput(0, "the report is not a JSON object");
    const json& endTime = field(report, "time");
    if (!endTime.is_number()) throw BadInput(0, "'time' is not a number");

    std::vector<Violation> out;
    Outcome outcome;
    EngageSlots engage(slotsOf(report));
    StateTimes states;
    std::optional<std::uint64_t> frame;
    std::size_t lastLine = 0;
    std::size_t n = 0;
    for (std::string text; std::getline(trace, text);) {
        ++n;
        // Blank lines still count in n, so reported numbers match the file.
        if (text.empty()) continue;
        // With exceptions off, malformed text gives a discarded value, which is not an object, so
        // one test catches both.
        const json fields = json::parse(text, nullptr, false);
        if (!fields.is_object()) throw BadInput(n, "not a JSON object");
        const TraceEvent e{n, fields};
        const auto at = static_cast<std::uint64_t>(e.number("frame"));
        if (at != frame) {
            if (frame) engage.frameEnds(lastLine, *frame, out);
            engage.frameStarts(e.time());
            frame = at;
        }
        outcome.see(e, out);
        engage.see(e);
        states.see(e, out);
        lastLine = n;
    }
    if (trace.bad()) throw BadInput(n, "the trace cannot be read");
    if (frame) engage.frameEnds(lastLine, *frame, out);
    states.finish(endTime.get<double>(), out);
    outcome.judge(report, out);
    return out;
}

}  // namespace tracecheck
