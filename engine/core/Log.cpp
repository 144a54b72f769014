/*
 * Makes each message printable once, then passes it from write() to the recent ring, the live
 * captures, stderr and an optional file. These all hang off one state object built on first use,
 * so static initialisers can log too. The level filter and the silence during captures apply to
 * stderr alone.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <fstream>
#include <memory>

#include "engine/core/Text.h"

namespace engine {

namespace {
struct LogState {
    std::deque<LogLine> ring;
    std::vector<LogCapture*> captures;
    LogLevel consoleLevel = LogLevel::Info;
    std::unique_ptr<std::ofstream> file;
};

LogState& state() {
    static LogState s;
    return s;
}
}  // namespace

std::string_view logLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}

namespace log {
void write(LogLevel level, std::string_view raw) {
    // Lines quote input that may hold any bytes; every sink, and the reports built from the ring, get
    // valid UTF-8 with no raw control characters.
    const std::string text = text::printable(raw);
    auto& s = state();
    s.ring.push_back({level, text});
    if (s.ring.size() > recentCapacity) s.ring.pop_front();
    for (LogCapture* c : s.captures) c->lines_.push_back({level, text});
    // While a capture is active the console stays quiet so test output shows only failures.
    if (level >= s.consoleLevel && s.captures.empty())
        std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(logLevelName(level).size()), logLevelName(level).data(),
                     static_cast<int>(text.size()), text.data());
    if (s.file && *s.file) {
        *s.file << '[' << logLevelName(level) << "] " << text << '\n';
        // Flushed per line, so the last lines before a crash are already out of the stream's
        // buffer.
        s.file->flush();
    }
}

void info(std::string_view text) { write(LogLevel::Info, text); }
void warning(std::string_view text) { write(LogLevel::Warning, text); }
void error(std::string_view text) { write(LogLevel::Error, text); }

std::vector<LogLine> recent() { return {state().ring.begin(), state().ring.end()}; }

void setConsoleLevel(LogLevel level) { state().consoleLevel = level; }

void setFile(const std::string& path) {
    auto& s = state();
    // The old file closes first, so a failed open leaves no file sink rather than the previous
    // one.
    s.file.reset();
    if (path.empty()) return;
    s.file = std::make_unique<std::ofstream>(path, std::ios::app);
    if (!*s.file) {
        // Dropped before error() runs, which goes back through write() and should find no file
        // there.
        s.file.reset();
        error("cannot open log file " + path);
    }
}
}  // namespace log

LogCapture::LogCapture() { state().captures.push_back(this); }

LogCapture::~LogCapture() {
    auto& c = state().captures;
    // Captures are registered by address, so one must take itself out before it dies or write()
    // would append to a dead object.
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

bool LogCapture::contains(std::string_view fragment) const { return count(fragment) > 0; }

std::size_t LogCapture::count(std::string_view fragment) const {
    // Counts matching lines, not occurrences; an empty fragment matches every line.
    return static_cast<std::size_t>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) {
        return l.text.find(fragment) != std::string::npos;
    }));
}

}  // namespace engine
