/*
 * Pointer events only flip a flag; the frame update reads it and asks the UnitAnimator, looked up
 * once at start among the player's children, for one projectile per call, so the rate of these
 * calls follows the frame rate.
 */
#include "game/input/continous_clicked.h"

#include "engine/core/Log.h"
#include "engine/data/Reflect.h"
#include "engine/world/World.h"
#include "game/core/Names.h"
#include "game/core/UnitAnimator.h"

namespace game {

void continous_clicked::reflect(engine::TypeBuilder<continous_clicked>&) {}

void continous_clicked::onStart() {
    engine::Entity* player = world().findWithTag(tags::Player);
    if (!player) {
        engine::log::warning("Player object is not found");
        return;
    }
    animator = player->getComponentInChildren<UnitAnimator>();
}

void continous_clicked::onPointerDown(const engine::PointerData&) { held = true; }

void continous_clicked::onPointerUp(const engine::PointerData&) { held = false; }

void continous_clicked::onFrame() {
    // A press and release that both arrive between two frame updates leave the flag false here, so
    // that tap spawns nothing.
    if (!held) return;
    if (animator)
        animator->SpawnProjectile(projectile);
    else
        engine::log::warning("FPSInputController is not found on player");
}

}  // namespace game
