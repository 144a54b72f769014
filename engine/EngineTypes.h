#pragma once
// Registers the engine's own component types and enumerations, so content can name them.
namespace engine {

void registerEngineTypes();

}  // namespace engine
