#pragma once
namespace game {
// The controls page and the level's pause key.
void registerControlTypes();
}  // namespace game
