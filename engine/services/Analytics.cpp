#include "engine/services/Analytics.h"

#include <ctime>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Resets.h"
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
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

}  // namespace

void customEvent(std::string name, std::map<std::string, AnalyticsValue> values) {
    if (!state.file.empty()) {
        nlohmann::json line = {{"time", utcNow()}, {"event", name}, {"values", nlohmann::json::object()}};
        for (const auto& [key, value] : values) std::visit([&](const auto& v) { line["values"][key] = v; }, value);
        std::ofstream out(state.file, std::ios::app);
        out << dumpJson(line) << '\n';
        out.flush();
        if (!out && !state.failureReported) {
            log::error("analytics: cannot write " + state.file.string() + "; events are kept in memory only");
            state.failureReported = true;
        }
    }
    state.recorded.push_back({std::move(name), std::move(values)});
}

void setFile(std::filesystem::path file) {
    if (!file.empty()) paths::ensureDir(file.parent_path());
    state.file = std::move(file);
    state.failureReported = false;
}

const std::filesystem::path& file() { return state.file; }

const std::vector<AnalyticsEvent>& recorded() { return state.recorded; }

}  // namespace engine::analytics
