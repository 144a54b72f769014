/*
 * Moves the entity each frame by a share of the gap left: at smooth 5 and a 0.02 s frame, a tenth.
 */
#include "game/level/follow.h"

#include "engine/data/Reflect.h"
#include "engine/world/World.h"

namespace game {

void follow::reflect(engine::TypeBuilder<follow>& t) {
    t.field("target", &follow::target).field("smooth", &follow::smooth);
}

void follow::onFrame() {
    if (!target) return;
    const float k = world().time().deltaTime() * smooth;
    transform().setPosition(engine::Vec3::lerp(transform().position(), target->transform().position(), k));
}

}  // namespace game
