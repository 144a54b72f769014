#pragma once
// The messages the weapon panel and its parts pass by name.
#include "engine/core/Name.h"

namespace game::weapon_panel {

// To the panel from an upgrade bar after a purchase: refresh what shows the coins and the levels.
inline const engine::Name show_total_coins{"show_total_coins"};
// To the character panel when the weapon panel closes over it: its preview model shows again.
inline const engine::Name make_character_enable{"make_character_enable"};

}  // namespace game::weapon_panel
