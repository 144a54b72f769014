// vextral: the game, in a window or headless.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/StopSignals.h"
#include "app/WindowModule.h"
#include "app/headless/HeadlessRunner.h"

namespace {

// What went to standard output only counts once it is flushed: a full disk or a closed pipe shows up
// here, and a run whose output was lost does not end as a success.
int flushOutput(int code) {
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return code;
    if (code != 0) return code;  // the run has failed already, and said why
    std::fprintf(stderr, "vextral: cannot write to standard output: %s\n", std::strerror(errno));
    return code == 0 ? 1 : code;
}

int run(int argc, char** argv) {
    std::string error;
    const auto options = app::parseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::fprintf(stderr, "vextral: %s\n", error.c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(app::usage().c_str(), stdout);
        return 0;
    }
    if (options->version) {
        std::printf("vextral %s\n", VEXTRAL_VERSION);
        return 0;
    }
    app::catchStopSignals();
    return options->headless ? app::runHeadless(*options) : app::runWindowModule(*options);
}

}  // namespace

int main(int argc, char** argv) { return flushOutput(run(argc, argv)); }
