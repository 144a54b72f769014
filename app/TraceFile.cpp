/*
 * Turns each trace event into one line of JSON in a file or on standard output. Opening registers
 * the object as the trace sink, and events reach write until finish, which the destructor also
 * calls, takes it out again. A failed write is kept in error_, which silences the lines after it
 * and is reported when the trace is finished.
 */
#include "app/TraceFile.h"

#include <cerrno>
#include <cstring>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/data/JsonText.h"
#include "engine/world/World.h"

namespace app {

namespace {

// Gives each kind of field value its own JSON type: a bool stays true or false instead of becoming
// a number.
struct ToJson {
    nlohmann::json operator()(std::nullptr_t) const { return nullptr; }
    nlohmann::json operator()(bool b) const { return b; }
    nlohmann::json operator()(std::int64_t i) const { return i; }
    nlohmann::json operator()(double d) const { return d; }
    nlohmann::json operator()(std::string_view s) const { return std::string(s); }
};

}  // namespace

std::unique_ptr<TraceFile> TraceFile::open(const std::string& path) {
    std::FILE* file = path == "-" ? stdout : std::fopen(path.c_str(), "wb");
    if (!file) {
        std::fprintf(stderr, "vextral: cannot write the trace to %s: %s\n", path.c_str(), std::strerror(errno));
        return nullptr;
    }
    std::unique_ptr<TraceFile> trace(new TraceFile(path, file));
    engine::trace::setSink(trace.get());
    return trace;
}

TraceFile::~TraceFile() { finish(); }

std::string TraceFile::where() const { return path_ == "-" ? "standard output" : path_; }

bool TraceFile::finish() {
    // A repeated call, such as the destructor's after an explicit finish, only returns the earlier
    // result.
    if (!file_) return error_ == 0;
    engine::trace::setSink(nullptr);
    // Standard output is flushed but left open, because the run still prints to it.
    if (file_ == stdout) {
        if (std::fflush(stdout) != 0 && !error_) error_ = errno;
    } else if (std::fclose(file_) != 0 && !error_) {
        error_ = errno;
    }
    file_ = nullptr;
    if (error_) std::fprintf(stderr, "vextral: cannot write the trace to %s: %s\n", where().c_str(), std::strerror(error_));
    return error_ == 0;
}

void TraceFile::write(std::string_view event, std::span<const engine::trace::Field> fields) {
    if (error_ || !file_) return;
    nlohmann::json line = {
        {"frame", world_ ? world_->time().frameCount() : 0},
        {"time", world_ ? world_->time().timeAsDouble() : 0.0},
        {"event", std::string(event)},
    };
    // A field named frame, time or event replaces the value set above.
    for (const engine::trace::Field& field : fields) line[std::string(field.name)] = std::visit(ToJson{}, field.value);
    const std::string text = engine::dumpJson(line) + "\n";
    // Flushed per line: a run killed at any moment leaves whole lines behind.
    errno = 0;
    // EIO stands in when the failure set no errno, so error_ is never 0 after one.
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() || std::fflush(file_) != 0) error_ = errno ? errno : EIO;
}

}  // namespace app
