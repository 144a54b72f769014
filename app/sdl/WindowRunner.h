#pragma once
// The game in a desktop window: SDL2 with OpenGL 3.3, the window's devices as input (or a script, for
// replays), SDL_mixer for sound, the system's opener for links. Built as the window module, which the
// executable loads only when it opens a window; the entry point has C linkage so that it can be found
// by name in the module (app/WindowModule.h).
#include "app/Options.h"

namespace app {

// Returns the process exit code: 0 on success, 1 when no window can be opened or a requested output
// (screenshot, report) is not written, 2 for bad options, content or files, or when there is no display.
extern "C" int vextral_run_window(const Options& options);

}  // namespace app
