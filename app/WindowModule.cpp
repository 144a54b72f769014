#include "app/WindowModule.h"

#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/sdl/WindowRunner.h"
#include "engine/core/Paths.h"

namespace app {

namespace {

constexpr const char* moduleFile = "vextral-window.so";

// The module beside the executable (a build folder), then in the install layout's library folder.
// Both are absolute, so dlopen takes them as they are: neither the working folder nor the library
// search path can put another module in their place.
std::array<std::filesystem::path, 2> moduleCandidates(std::string& error) {
    std::error_code ec;
    const std::filesystem::path folder = engine::paths::executableDir(ec);
    if (ec) {
        error = "cannot find the executable's folder: " + ec.message();
        return {};
    }
    return {folder / moduleFile, (folder / VEXTRAL_WINDOW_MODULE_DIR / moduleFile).lexically_normal()};
}

// The loaded module, or null with the reason in error.
void* openModule(std::string& error) {
    const auto candidates = moduleCandidates(error);
    if (!error.empty()) return nullptr;
    const auto present = std::find_if(candidates.begin(), candidates.end(), [](const std::filesystem::path& p) {
        std::error_code ec;
        return std::filesystem::exists(p, ec);
    });
    // With neither present, the first one's failure names the file that should have been there.
    const std::filesystem::path& path = present != candidates.end() ? *present : candidates.front();
    if (void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) return module;
    error = dlerror();
    if (present == candidates.end()) error += " (nor is there one in " + candidates.back().parent_path().string() + ")";
    return nullptr;
}

}  // namespace

int runWindowModule(const Options& options) {
    std::string error;
    void* module = openModule(error);
    // The cast is checked against the declaration the module's own definition is compiled against.
    auto* entry = module ? reinterpret_cast<decltype(&vextral_run_window)>(dlsym(module, "vextral_run_window")) : nullptr;
    if (!entry) {
        if (module) error = dlerror();
        std::fprintf(stderr, "vextral: cannot load the window: %s; run with --headless\n", error.c_str());
        return 2;
    }
    // The module is never closed: SDL's exit handlers and whatever the window left with the engine's
    // process-wide state must not outlive its code.
    return entry(options);
}

}  // namespace app
