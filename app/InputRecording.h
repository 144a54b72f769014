#pragma once
// --record: what is played in the window, written as an input script that replays the run headless.
// The script is written as the run goes and flushed every frame, so a run that crashes leaves one that
// replays up to its last frame. Its first lines are comments: the seed, and the command that replays
// it, whose frame count is kept up to date in place. Coins and unlocks decide what the game shows, so
// a copy of the preference store as the run started goes beside the script (FILE.prefs.sqlite), and
// the replay starts from a fresh copy of that copy.
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include "app/Options.h"
#include "engine/input/InputScriptWriter.h"

namespace app {

class InputRecording {
public:
    // Before the session opens the store, which the copy must show untouched. Nothing, after a one-line
    // message on stderr, when the script or the copy of the store cannot be written.
    static std::unique_ptr<InputRecording> begin(const Options& options);
    // The comments at the top, once the seed is known.
    void start(std::uint64_t seed, const Options& options);
    engine::InputScriptWriter& writer() { return writer_; }
    // After every frame: the replay's frame count, and everything on disk.
    void frameDone(std::uint64_t frames);
    // The quit after the last frame; false, after a message on stderr, when the script is not all written.
    bool finish(std::uint64_t frames);

private:
    explicit InputRecording(std::string path) : path_(std::move(path)), writer_(out_) {}
    void checkWritten();

    std::string path_;
    std::fstream out_;
    engine::InputScriptWriter writer_;
    std::streampos countAt_ = -1;  // where the replay command's frame count stands
    int error_ = 0;                // errno of the first write that failed
};

}  // namespace app
