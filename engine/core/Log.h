#pragma once
// Development log lines. Every line goes to the sinks (stderr by default) and to a ring of recent lines
// that reports and tests read. Game code logs through these functions only.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

std::string_view logLevelName(LogLevel level);

namespace log {
void info(std::string_view text);
void warning(std::string_view text);
void error(std::string_view text);
void write(LogLevel level, std::string_view text);

// The most recent lines, oldest first (at most `recentCapacity`).
std::vector<LogLine> recent();
inline constexpr std::size_t recentCapacity = 200;

// Lines below this level are not printed to stderr (they still reach the ring and the captures).
void setConsoleLevel(LogLevel level);
// Lines are also appended to this file when set (empty path turns it off).
void setFile(const std::string& path);
}  // namespace log

// Collects every line written while it lives; used by tests to assert on log output.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& lines() const { return lines_; }
    bool contains(std::string_view fragment) const;
    std::size_t count(std::string_view fragment) const;
    void clear() { lines_.clear(); }

private:
    friend void log::write(LogLevel, std::string_view);
    std::vector<LogLine> lines_;
};

}  // namespace engine
