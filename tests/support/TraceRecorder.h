#pragma once
// Catches the trace's events while it lives, each as "event key=value ..." (text quoted, null as null),
// so a test compares what was traced with a list of lines.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Trace.h"

namespace testing_support {

class TraceRecorder final : public engine::trace::Sink {
public:
    TraceRecorder() { engine::trace::setSink(this); }
    ~TraceRecorder() override { engine::trace::setSink(nullptr); }
    TraceRecorder(const TraceRecorder&) = delete;
    TraceRecorder& operator=(const TraceRecorder&) = delete;

    void write(std::string_view event, std::span<const engine::trace::Field> fields) override {
        std::string line(event);
        for (const auto& f : fields) line += " " + std::string(f.name) + "=" + std::visit(Text{}, f.value);
        lines_.push_back(std::move(line));
    }
    // The lines of one event kind, in order.
    std::vector<std::string> of(std::string_view event) const {
        std::vector<std::string> out;
        for (const auto& l : lines_)
            if (l.rfind(std::string(event) + " ", 0) == 0) out.push_back(l);
        return out;
    }
    void clear() { lines_.clear(); }

private:
    struct Text {
        std::string operator()(std::nullptr_t) const { return "null"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(std::int64_t i) const { return std::to_string(i); }
        std::string operator()(double d) const { return std::to_string(d); }
        std::string operator()(std::string_view s) const { return "'" + std::string(s) + "'"; }
    };
    std::vector<std::string> lines_;
};

}  // namespace testing_support
