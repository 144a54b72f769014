/*
 * Wraps one parsed trace line with its line number and reads fields by name and type. A missing
 * field and one of the wrong type both throw BadInput with that line, so callers get a usable
 * value or none at all.
 */
#pragma once
// Reading one trace line's fields, with an error that names the line and the field.
#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

#include "tools/tracecheck/TraceCheck.h"

namespace tracecheck {

struct TraceEvent {
    std::size_t line;
    // Not a copy: the parsed line must outlive the event, so what is kept for later lines has to
    // be copied out.
    const nlohmann::json& fields;

    std::string text(const char* field) const {
        const auto it = fields.find(field);
        if (it == fields.end() || !it->is_string()) throw BadInput(line, std::string("'") + field + "' is not a text");
        return it->get<std::string>();
    }
    double number(const char* field) const {
        const auto it = fields.find(field);
        if (it == fields.end() || !it->is_number()) throw BadInput(line, std::string("'") + field + "' is not a number");
        return it->get<double>();
    }
    bool flag(const char* field) const {
        const auto it = fields.find(field);
        if (it == fields.end() || !it->is_boolean()) throw BadInput(line, std::string("'") + field + "' is not true or false");
        return it->get<bool>();
    }
    std::string kind() const { return text("event"); }
    double time() const { return number("time"); }
};

}  // namespace tracecheck
