/*
 * Sends each custom event to up to three places: a JSON line in a file if one is set, the trace if
 * it is open, and a list in memory. All of them share one module-wide state, which the registered
 * reset returns to no file and no events.
 */
#include "engine/services/Analytics.h"

#include <ctime>
#include <fstream>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Resets.h"
#include "engine/core/Trace.h"
#include "engine/data/JsonText.h"

namespace engine::analytics {

namespace {

struct State {
    std::filesystem::path file;
    std::vector<AnalyticsEvent> recorded;
    bool failureReported = false;
};
State state;
[[maybe_unused]] const bool registered = resets::add("analytics", [] { state = {}; });

std::string utcNow() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    // The text takes 20 characters and a terminator, so it fits.
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

// The trace carries each event as "analytics" with its name and its values, so a run's events can be
// checked from outside as they happen.
void traceEvent(const std::string& name, const std::map<std::string, AnalyticsValue>& values) {
    if (!trace::isOpen()) return;
    std::vector<trace::Field> fields;
    fields.reserve(values.size() + 1);
    fields.push_back({"name", std::string_view(name)});
    for (const auto& [key, value] : values) {
        // Widens int to 64 bits and float to double, and passes strings as views, so values must
        // stay alive until the event is sent.
        const trace::Value v = std::visit(
            [](const auto& x) -> trace::Value {
                using T = std::decay_t<decltype(x)>;
                if constexpr (std::is_same_v<T, int>) return std::int64_t{x};
                else if constexpr (std::is_same_v<T, float>) return double{x};
                else if constexpr (std::is_same_v<T, std::string>) return std::string_view(x);
                else return x;
            },
            value);
        fields.push_back({key, v});
    }
    trace::event("analytics", fields);
}

}  // namespace

void customEvent(std::string name, std::map<std::string, AnalyticsValue> values) {
    if (!state.file.empty()) {
        nlohmann::json line = {{"time", utcNow()}, {"event", name}, {"values", nlohmann::json::object()}};
        for (const auto& [key, value] : values) std::visit([&](const auto& v) { line["values"][key] = v; }, value);
        // Opened anew for each event in append mode, so earlier lines are kept.
        std::ofstream out(state.file, std::ios::app);
        out << dumpJson(line) << '\n';
        out.flush();
        // Checked after the flush, since a buffered write may fail only then.
        if (!out && !state.failureReported) {
            log::error("analytics: cannot write " + state.file.string() + "; events are kept in memory only");
            state.failureReported = true;
        }
    }
    traceEvent(name, values);
    // Moved last, because the file line and the trace still read both.
    state.recorded.push_back({std::move(name), std::move(values)});
}

void setFile(std::filesystem::path file) {
    if (!file.empty()) paths::ensureDir(file.parent_path());
    state.file = std::move(file);
    // A newly set file gets its own failure report.
    state.failureReported = false;
}

const std::filesystem::path& file() { return state.file; }

const std::vector<AnalyticsEvent>& recorded() { return state.recorded; }

}  // namespace engine::analytics
