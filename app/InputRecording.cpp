#include "app/InputRecording.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/core/Paths.h"
#include "engine/prefs/PrefStore.h"
#include "engine/services/Platform.h"

namespace app {

namespace fs = std::filesystem;

namespace {

// The frame count's room in the replay command: every count a run can reach fits.
constexpr int countWidth = 20;

// A word for a POSIX shell: as it is when it holds nothing the shell would read, else in single quotes.
std::string shellWord(const std::string& word) {
    const bool plain = !word.empty() && word.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                                               "0123456789_-+=.,/:@%") == std::string::npos;
    if (plain) return word;
    std::string quoted = "'";
    for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// FILE.prefs.sqlite beside the script FILE.
fs::path storeCopyOf(const std::string& script) { return script + ".prefs.sqlite"; }

std::string shortest(double v) {
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, end);
}

// The options that decide what the game does, as the replay must give them again; the window's own
// (its size, the outputs) and the limits (the replay has its frame count) stay out.
std::vector<std::string> gameOptions(const Options& o) {
    std::vector<std::string> words;
    auto add = [&](std::string name, std::string value = {}) {
        words.push_back(std::move(name));
        if (!value.empty()) words.push_back(shellWord(value));
    };
    if (!o.scene.empty()) add("--scene", o.scene);
    if (o.level) add("--level", std::to_string(*o.level));
    if (o.dt != Options{}.dt) add("--dt", shortest(o.dt));
    if (!o.contentDir.empty()) add("--content", o.contentDir);
    if (o.platform != engine::PlatformKind::Desktop) add("--platform", std::string(engine::platform::name(o.platform)));
    if (o.dev) add("--dev");
    if (o.noWaves) add("--no-waves");
    if (o.noAds) add("--no-ads");
    for (const SpawnRequest& s : o.spawns) add("--spawn", s.templateName + "@" + shortest(s.x) + "," + shortest(s.z));
    return words;
}

// The store as it is now, as one file at `to`: a journal beside it is folded in, which is what opening
// and closing a store does. Where there is no store yet, an empty one.
bool copyStore(const fs::path& from, const fs::path& to, std::string& error) {
    std::error_code ec;
    // An earlier recording's journal would be read into this copy.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(to.string() + suffix, ec);
    for (const char* suffix : {"", "-wal"}) {
        const fs::path source = from.string() + suffix;
        if (!fs::exists(source, ec)) continue;
        if (!fs::copy_file(source, to.string() + suffix, ec)) {
            error = "cannot copy the preference store " + source.string() + " to " + to.string() + suffix + ": " + ec.message();
            return false;
        }
    }
    engine::PrefStore::open(to);
    if (!fs::is_regular_file(to, ec)) {
        error = "cannot write the copy of the preference store to " + to.string();
        return false;
    }
    return true;
}

}  // namespace

std::unique_ptr<InputRecording> InputRecording::begin(const Options& o) {
    std::unique_ptr<InputRecording> r(new InputRecording(o.record));
    r->out_.open(o.record, std::ios::out | std::ios::trunc | std::ios::binary);
    if (!r->out_) {
        std::fprintf(stderr, "vextral: cannot write the recording to %s: %s\n", o.record.c_str(), std::strerror(errno));
        return nullptr;
    }
    const fs::path dataDir = o.dataDir.empty() ? engine::paths::userDataDir() : fs::path(o.dataDir);
    std::string error;
    if (!copyStore(dataDir / engine::PrefStore::fileName, storeCopyOf(o.record), error)) {
        std::fprintf(stderr, "vextral: %s\n", error.c_str());
        return nullptr;
    }
    return r;
}

void InputRecording::start(std::uint64_t seed, const Options& o) {
    const std::string seedText = std::to_string(seed);
    std::string command = "d=$(mktemp -d) && cp " + shellWord(storeCopyOf(path_).string()) +
                          " \"$d/prefs.sqlite\" && vextral --headless --seed " + seedText;
    for (const std::string& word : gameOptions(o)) command += " " + word;
    command += " --data-dir \"$d\" --input " + shellWord(path_) + " --frames ";
    writer_.comment("vextral input script, played in a window with seed " + seedText);
    writer_.comment("the preference store as the run started is " + storeCopyOf(path_).string() + "; to replay the run:");
    // The frame count ends the line, so the room kept for it is trailing blanks.
    writer_.comment(command);
    out_.seekp(-1, std::ios::cur);
    countAt_ = out_.tellp();
    out_ << std::string(countWidth, ' ') << '\n';
    frameDone(0);
}

void InputRecording::frameDone(std::uint64_t frames) {
    if (countAt_ == std::streampos(-1)) return;
    std::string count = std::to_string(frames);
    count.resize(countWidth, ' ');
    out_.seekp(countAt_);
    out_ << count;
    out_.seekp(0, std::ios::end);
    out_.flush();
    checkWritten();
}

bool InputRecording::finish(std::uint64_t frames) {
    // The replay's quit comes in the last frame, so a script played in a window stops where this run did.
    if (frames > 0) writer_.quit(frames - 1);
    frameDone(frames);
    out_.close();
    checkWritten();
    if (error_ || out_.fail()) {
        std::fprintf(stderr, "vextral: cannot write the recording to %s: %s\n", path_.c_str(),
                     std::strerror(error_ ? error_ : EIO));
        return false;
    }
    return true;
}

void InputRecording::checkWritten() {
    if (!error_ && out_.fail()) error_ = errno ? errno : EIO;
}

}  // namespace app
