#pragma once
// The headless runner: loads a scene and steps the world with a fixed frame time, fed by an input script,
// then prints what happened. Everything a run does follows from its seed, script and frame time.
#include "app/Options.h"

namespace app {

// Returns the process exit code: 0 on success, 1 when the report or the trace cannot be written, 2
// for bad options, content or files.
int runHeadless(const Options& options);

}  // namespace app
