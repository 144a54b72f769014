#pragma once
// SIGTERM and SIGINT end a run the way a script's quit does: the frame loop stops and the run's
// outputs (screenshot, report) are still written. A second signal ends the process at once, for a run
// that does not reach its loop.
namespace app {

void catchStopSignals();
bool stopRequested();

}  // namespace app
