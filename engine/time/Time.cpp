/*
 * Advances a game clock that is capped and scaled, and real clocks that are neither. Each frame
 * moves the game clock once; then the physics clock catches up in fixed steps for as long as one
 * is due. Between beginPhysicsStep and endPhysicsStep the time getters answer with the physics
 * values.
 */
#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace engine {

void Time::setTimeScale(float scale) {
    if (!std::isfinite(scale) || scale < 0) {
        log::error("time scale must be a finite value of 0 or more, not " + std::to_string(scale));
        return;
    }
    scale_ = scale;
}

void Time::setFixedDeltaTime(float seconds) {
    if (!std::isfinite(seconds) || seconds < minimumFixedDeltaTime) {
        log::error("fixed step must be at least 0.0001 s, not " + std::to_string(seconds));
        return;
    }
    fixedDelta_ = seconds;
}

void Time::setMaximumDeltaTime(float seconds) {
    // Unlike the other setters, this one ignores a bad value without logging.
    if (std::isfinite(seconds) && seconds > 0) maxDelta_ = seconds;
}

void Time::beginFrame(double realSeconds) {
    // With 0.0 as the first argument, a NaN duration also becomes 0, so it can't spoil the sums.
    realSeconds = std::max(0.0, realSeconds);
    ++frameCount_;
    unscaledDelta_ = realSeconds;
    // The cap comes before the scale: a 1 s stall at scale 0.5 gives 1/3 * 0.5, about 0.167 s.
    delta_ = std::min(realSeconds, maxDelta_) * scale_;
    time_ += delta_;
    unscaledTime_ += realSeconds;
    realTime_ += realSeconds;
}

bool Time::physicsStepDue() const { return fixedTime_ + fixedDelta_ <= time_ + clockTolerance; }

void Time::beginPhysicsStep() {
    fixedTime_ += fixedDelta_;
    ++physicsSteps_;
    inPhysicsStep_ = true;
}

}  // namespace engine
