#pragma once
// The names the weapons and pickups answer to and send: messages between a pickup and the player's
// combat, and the animation trigger of picking an item up.
#include "engine/core/Name.h"

namespace game {

namespace weapon_messages {
inline const engine::Name ItemInRange{"ItemInRange"};
inline const engine::Name ItemOutOfRange{"ItemOutOfRange"};
inline const engine::Name OnPickup{"OnPickup"};
inline const engine::Name pickupItem{"pickupItem"};
inline const engine::Name destroyCurrentWeapon{"destroyCurrentWeapon"};
}  // namespace weapon_messages

namespace weapon_params {
inline const engine::Name Pickup{"Pickup"};
}  // namespace weapon_params

}  // namespace game
