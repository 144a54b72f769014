#pragma once
// Holds the window's frames to a period by sleeping off what is left of each one: frames come no
// faster than the period, and a frame that ran late does not make the next ones hurry to catch up.
#include <chrono>

namespace app {

class FramePacer {
public:
    // Returns `period` seconds after the previous return at the earliest; at once for 0 or less.
    void wait(double period);

private:
    std::chrono::steady_clock::time_point released_ = std::chrono::steady_clock::now();
};

}  // namespace app
