/*
 * Builds the per-user folders from an environment variable or a fallback under the home folder,
 * and finds the executable's folder through /proc. Only ensureDir() changes the disk.
 */
#include "engine/core/Paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace engine::paths {

namespace {
std::filesystem::path home() {
    if (const char* h = std::getenv("HOME"); h && *h == '/') return h;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return "/tmp";
}

std::filesystem::path base(const char* variable, const char* fallback) {
    if (const char* v = std::getenv(variable); v && *v == '/') return v;
    // With the variable unset and HOME=/home/u, the data folder becomes
    // /home/u/.local/share/vextral.
    return home() / fallback;
}
}  // namespace

std::filesystem::path userDataDir() { return base("XDG_DATA_HOME", ".local/share") / "vextral"; }

std::filesystem::path userStateDir() { return base("XDG_STATE_HOME", ".local/state") / "vextral"; }

std::filesystem::path executableDir(std::error_code& error) {
    // On failure read_symlink gives an empty path, whose parent is empty too.
    return std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
}

bool ensureDir(const std::filesystem::path& dir) {
    std::error_code ec;
    if (std::filesystem::is_directory(dir, ec)) return true;
    std::filesystem::create_directories(dir, ec);
    if (ec) return false;
    // Reached only when the folder was missing, so an existing one keeps its permissions.
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace, ec);
    return std::filesystem::is_directory(dir, ec);
}

}  // namespace engine::paths
