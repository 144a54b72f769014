/*
 * Picks one spawn point, then puts up to two templates into the world: the fire at that point and
 * the fly-over without a position. Nothing remembers an earlier call, so each StartCurrent spawns
 * again.
 */
#include "game/level/InstantPowerStrike.h"

#include "engine/data/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/world/World.h"
#include "game/core/Names.h"

namespace game {

namespace {
const engine::Vec3 besideThePlayer{-5, 0, 0};
}

void InstantPowerStrike::reflect(engine::TypeBuilder<InstantPowerStrike>& t) {
    t.field("FireEffect", &InstantPowerStrike::FireEffect)
        .field("AirSupport", &InstantPowerStrike::AirSupport)
        .method("StartCurrent", &InstantPowerStrike::StartCurrent);
}

void InstantPowerStrike::StartCurrent() {
    engine::World& w = world();
    // With neither a player nor a main camera this default value stands, and the fire still
    // spawns.
    engine::Vec3 at;
    if (const engine::Entity* player = w.findWithTag(tags::Player))
        at = player->transform().position() + besideThePlayer;
    else if (const engine::Camera* camera = engine::Camera::main(w))
        at = camera->transform().position();
    if (FireEffect) w.spawn(FireEffect.name, at, engine::Quat::identity());
    // The fly-over places itself by the player, turned as its template stands.
    if (AirSupport) w.spawn(AirSupport.name);
}

}  // namespace game
