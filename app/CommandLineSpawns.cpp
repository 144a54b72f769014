/*
 * Checks the requested templates against the resource store and places copies of them whenever a
 * scene loads. The check returns the first missing name. The spawning lives in a callback on the
 * world's scene-loaded event, which owns the request list, so the same list serves each later
 * load. A scene without a tagged player is passed over.
 */
#include "app/CommandLineSpawns.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/data/Resources.h"
#include "game/enemies/PracticeLevel.h"

namespace app {

std::string unknownSpawnTemplate(const engine::Resources& resources, const std::vector<SpawnRequest>& spawns) {
    for (const SpawnRequest& s : spawns)
        if (!resources.hasTemplate(s.templateName)) return s.templateName;
    return {};
}

engine::Subscription spawnInEachLevel(engine::World& world, std::vector<SpawnRequest> spawns, bool withoutWaves) {
    static const engine::Name playerTag("Player");
    // The callback keeps a reference to the world, so the world must outlive the returned
    // subscription.
    return world.scenes().sceneLoaded.subscribe([&world, spawns = std::move(spawns), withoutWaves](const engine::SceneInfo&) {
        const engine::Entity* player = world.findWithTag(playerTag);
        if (!player) return;
        if (withoutWaves) game::playWithoutWaves(world);
        const engine::Vec3 start = player->transform().position();
        for (const SpawnRequest& s : spawns) {
            // With the player at (10, 0, 5), a request of x -2, z 0 lands at (8, 0, 5).
            const engine::Vec3 at = start + engine::Vec3{s.x, 0, s.z};
            const engine::Entity* copy = world.spawn(s.templateName, at, engine::Quat::identity());
            if (!copy) {
                world.reportLoadFailure("--spawn " + s.templateName + ": " + world.lastSpawnError());
                continue;
            }
            // Where it went and under which name, for the developer who asked and for the report's log.
            char place[96];
            std::snprintf(place, sizeof place, " at (%g, %g, %g)", at.x, at.y, at.z);
            engine::log::info("--spawn " + s.templateName + ": " + engine::text::quote(copy->name()) + place);
        }
    });
}

}  // namespace app
