#pragma once
// --spawn: puts the requested templates in front of the player, so a developer or a test can place a
// practice target or an enemy without editing a level.
#include <string>
#include <vector>

#include "app/Options.h"
#include "engine/message/Multicast.h"
#include "engine/world/World.h"

namespace app {

// The first requested template the resource store does not have; empty when it has them all.
std::string unknownSpawnTemplate(const engine::Resources& resources, const std::vector<SpawnRequest>& spawns);

// From now on, each time a scene has loaded with a player in it (tag "Player"), stops the level's own
// waves when `withoutWaves` asks it to, then spawns every request at the player's position + (x, 0, z),
// in the order given. A copy that cannot be built ends the run as
// content that cannot be played does, with the template's name and the reason. Lasts as long as the
// returned subscription.
[[nodiscard]] engine::Subscription spawnInEachLevel(engine::World& world, std::vector<SpawnRequest> spawns,
                                                    bool withoutWaves);

}  // namespace app
