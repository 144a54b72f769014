#include "game/core/GameTimeScale.h"

#include <algorithm>

namespace game {

namespace {
constexpr float freezeStepPerScale = 0.01f;  // seconds of fixed step per unit of time scale
}  // namespace

void GameTimeScale::set(float scale) {
    engine::Time& time = world_.time();
    time.setTimeScale(scale);
    if (stepBeforeFreeze_) time.setFixedDeltaTime(*stepBeforeFreeze_);
    stepBeforeFreeze_.reset();
}

void GameTimeScale::freeze(float factor) {
    engine::Time& time = world_.time();
    // A freeze on top of a freeze keeps the step from before the first.
    if (!stepBeforeFreeze_) stepBeforeFreeze_ = time.fixedDeltaTime();
    time.setTimeScale(factor);
    time.setFixedDeltaTime(std::max(time.timeScale() * freezeStepPerScale, engine::Time::minimumFixedDeltaTime));
}

}  // namespace game
