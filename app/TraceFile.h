#pragma once
// The trace of a run as JSON lines, in a file or on standard output: each event with the frame and the
// game clock of the world it happens in, flushed line by line, so a killed run leaves a file that reads
// up to its last line.
#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/Trace.h"

namespace engine {
class World;
}

namespace app {

class TraceFile final : public engine::trace::Sink {
public:
    // Open and receiving events ("-": standard output); nothing, after a message on stderr, when the
    // file cannot be opened.
    static std::unique_ptr<TraceFile> open(const std::string& path);
    ~TraceFile() override;
    TraceFile(const TraceFile&) = delete;
    TraceFile& operator=(const TraceFile&) = delete;

    // Events from now on carry this world's frame and clock; before, frame 0 at time 0.
    void follow(const engine::World& world) { world_ = &world; }
    // Stops receiving and closes; false, after a message on stderr, when a line was not written.
    bool finish();

    void write(std::string_view event, std::span<const engine::trace::Field> fields) override;

private:
    TraceFile(std::string path, std::FILE* file) : path_(std::move(path)), file_(file) {}
    std::string where() const;

    std::string path_;
    std::FILE* file_;
    const engine::World* world_ = nullptr;
    int error_ = 0;  // errno of the first line that was not written; nothing is written after it
};

}  // namespace app
