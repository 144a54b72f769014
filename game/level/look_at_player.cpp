#include "game/level/look_at_player.h"

#include "engine/data/Reflect.h"
#include "engine/math/Quat.h"
#include "engine/world/World.h"
#include "game/core/Names.h"

namespace game {

namespace {
// A share of the remaining turn per frame, not per second: the turn is quicker at higher frame rates.
constexpr float turnPerFrame = 0.1f;
}  // namespace

void look_at_player::reflect(engine::TypeBuilder<look_at_player>& t) { t.field("player", &look_at_player::player); }

void look_at_player::onStart() { player = world().findWithTag(tags::Player); }

void look_at_player::onFrame() {
    if (!player) return;
    const engine::Vec3 toPlayer = player->transform().position() - transform().position();
    if (toPlayer.sqrLength() == 0) return;  // standing on the player: no direction to look in
    const engine::Quat goal = engine::Quat::lookRotation(toPlayer);
    transform().setRotation(engine::Quat::slerp(transform().rotation(), goal, turnPerFrame));
}

}  // namespace game
