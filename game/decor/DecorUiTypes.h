#pragma once
namespace game {
// Registers the panels' curve family, the movers and spinners, the lifecycle helpers, the tutorial and
// the scripted sequences.
void registerDecorUiTypes();
}  // namespace game
