#pragma once
// The tags and named messages of the level's hazards, props and strikes.
#include "engine/core/Name.h"

namespace game::hazard_names {

// The door's tween callbacks: the first of each movement, every update, the last.
inline const engine::Name StartOpen{"StartOpen"};
inline const engine::Name UpdateOpenDoor{"UpdateOpenDoor"};
inline const engine::Name EndOpen{"EndOpen"};
inline const engine::Name StartClose{"StartClose"};
inline const engine::Name UpdateCloseDoor{"UpdateCloseDoor"};
inline const engine::Name EndClose{"EndClose"};

// The fly-over air strike: who hears it coming and who it is aimed at.
inline const engine::Name interactive_sound{"interactive_sound"};
inline const engine::Name play_request_air_support{"play_request_air_support"};
inline const engine::Name enemy_soldier{"enemy_soldier"};
inline const engine::Name die_with_air_strike{"die_with_air_strike"};

}  // namespace game::hazard_names
