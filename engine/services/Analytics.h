#pragma once
// Custom analytics events: a name and named values, appended as one JSON line each to a file in the
// user's state folder (analytics.jsonl) and kept in memory for tests and reports. A file that cannot be
// written is reported once; the events are still kept.
#include <filesystem>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace engine {

using AnalyticsValue = std::variant<bool, int, float, std::string>;

struct AnalyticsEvent {
    std::string name;
    std::map<std::string, AnalyticsValue> values;
};

namespace analytics {
void customEvent(std::string name, std::map<std::string, AnalyticsValue> values = {});
// Where lines go; empty: nowhere (the default until the runner sets it).
void setFile(std::filesystem::path file);
const std::filesystem::path& file();
const std::vector<AnalyticsEvent>& recorded();
}  // namespace analytics

}  // namespace engine
