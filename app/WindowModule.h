#pragma once
// The window frontend lives in a module of its own (vextral-window.so) with SDL2, OpenGL, SDL_ttf,
// SDL_mixer and everything they bring, so that a headless run loads none of them.
#include "app/Options.h"

namespace app {

// Loads the window module and runs the game in a window. Returns the window's exit code, or 2 after a
// one-line message when the module cannot be loaded.
int runWindowModule(const Options& options);

}  // namespace app
