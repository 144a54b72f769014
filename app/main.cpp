// vextral: the game, in a window or headless.
#include <cstdio>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/headless/HeadlessRunner.h"
#include "app/sdl/WindowRunner.h"

int main(int argc, char** argv) {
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
    return options->headless ? app::runHeadless(*options) : app::runWindow(*options);
}
