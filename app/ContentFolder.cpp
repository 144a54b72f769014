#include "app/ContentFolder.h"

#include <system_error>

#include "engine/core/Paths.h"

namespace app {

std::filesystem::path defaultContentDir(std::string& error) {
    std::error_code ec;
    const std::filesystem::path exeDir = engine::paths::executableDir(ec);
    if (ec) {
        error = "cannot find the executable's folder: " + ec.message();
        return {};
    }
    // Compared as files, not as names: either path may pass through a symbolic link.
    if (std::filesystem::equivalent(exeDir, VEXTRAL_BUILD_EXE_DIR, ec)) return VEXTRAL_CONTENT_DIR;
    return (exeDir / VEXTRAL_INSTALLED_CONTENT_DIR).lexically_normal();
}

}  // namespace app
