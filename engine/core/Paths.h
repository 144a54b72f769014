#pragma once
// Where the game keeps its files on this machine, after the XDG base directory rules: an unset, empty or
// relative variable counts as unset.
#include <filesystem>

namespace engine::paths {

// $XDG_DATA_HOME/vextral, else ~/.local/share/vextral: the preference store.
std::filesystem::path userDataDir();
// $XDG_STATE_HOME/vextral, else ~/.local/state/vextral: logs and analytics.
std::filesystem::path userStateDir();
// The folder of the running executable, with symbolic links resolved; empty, with the reason in `error`,
// when the system does not say.
std::filesystem::path executableDir(std::error_code& error);
// Creates the folder (private to the user) when missing; false when that fails.
bool ensureDir(const std::filesystem::path& dir);

}  // namespace engine::paths
