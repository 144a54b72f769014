#pragma once
// Registers the decorative effect components (scrolling, sprite sheets, flicker, blob shadows, glow,
// screen effects) with the engine.
namespace game {

void registerDecorFxTypes();

}  // namespace game
