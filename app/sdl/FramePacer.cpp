/*
 * Sleeps to a deadline one period after the last release.
 */
#include "app/sdl/FramePacer.h"

#include <thread>

namespace app {

void FramePacer::wait(double period) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point now = Clock::now();
    const Clock::time_point due = released_ + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(period));
    if (period > 0 && due > now) {
        std::this_thread::sleep_until(due);
        // Storing the deadline keeps a late wake-up from lengthening the following frames.
        released_ = due;
    } else {
        released_ = now;
    }
}

}  // namespace app
