#pragma once
namespace game {
// Registers the ad placement's types (the facade, the gates, the reward and banner buttons).
void registerAdTypes();
}  // namespace game
