#pragma once
#include <string>

namespace app {
// Saves what the current OpenGL framebuffer shows as a PNG; false, with a log line, when it cannot.
bool saveScreenshot(const std::string& path, int width, int height);
}  // namespace app
