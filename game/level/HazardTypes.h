#pragma once
// Registers the level's hazards, props and strikes with the engine.
namespace game {
void registerHazardTypes();
}
