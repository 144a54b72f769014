#pragma once
// JSON written out of the program (reports, analytics lines). Stored values may hold any bytes, so the
// text is always valid UTF-8 and safe on a terminal.
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

// The document as text (`indent` as nlohmann's dump takes it): bytes that are not UTF-8 become U+FFFD,
// and DEL and the C1 controls, which JSON may carry raw, are written as \u escapes.
std::string dumpJson(const nlohmann::json& doc, int indent = -1);

}  // namespace engine
