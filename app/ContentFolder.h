#pragma once
// The content folder a run reads when no --content names one.
#include <filesystem>
#include <string>

namespace app {

// The source tree's content for the executable the build made, run from where the build put it; for any
// other copy (an installed one), the content of its own install layout, found from the executable's
// folder, so it runs from any working folder and never reads a source tree it may not match. Empty, with
// the reason in `error`, when the executable's folder cannot be found.
std::filesystem::path defaultContentDir(std::string& error);

}  // namespace app
