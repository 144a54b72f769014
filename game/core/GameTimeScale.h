#pragma once
// The one way the game writes the global time scale. A near-freeze also shortens the fixed physics step to
// keep physics in step with it; whatever writes the scale next ends the freeze, so this puts the step back
// as the freeze found it. One per world, made on first use.
#include <optional>

#include "engine/world/World.h"

namespace game {

class GameTimeScale : public engine::WorldSystem {
public:
    explicit GameTimeScale(engine::World& world) : world_(world) {}

    static void set(engine::World& world, float scale) { world.system<GameTimeScale>().set(scale); }
    // The scale becomes `factor` and the fixed step `factor` x 0.01 s, no shorter than the engine allows:
    // a near-freeze moves nothing visible either way.
    static void freeze(engine::World& world, float factor) { world.system<GameTimeScale>().freeze(factor); }

    void set(float scale);
    void freeze(float factor);

private:
    engine::World& world_;
    std::optional<float> stepBeforeFreeze_;  // set while a near-freeze holds the fixed step
};

}  // namespace game
