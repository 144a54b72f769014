#pragma once
namespace game {
// Registers every game type with the engine, so content can name them. Safe to call more than once.
void registerGameTypes();
}  // namespace game
