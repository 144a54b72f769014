/*
 * Moves the player to the start mark once, then hands out enemies from a counted supply, one a
 * frame. Each frame checks the switch and the supply, checks that the two lists pair up, draws an
 * index and spawns there. The index drawn is kept in temp_random, which the next draw compares
 * against.
 */
#include "game/level/array_start_pos.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/data/Reflect.h"
#include "engine/world/World.h"
#include "game/core/Names.h"

namespace game {

void array_start_pos::reflect(engine::TypeBuilder<array_start_pos>& t) {
    t.field("Animation_Camera", &array_start_pos::Animation_Camera)
        .field("player_start_pos", &array_start_pos::player_start_pos)
        .field("enemy_start_pos", &array_start_pos::enemy_start_pos)
        .field("enemy_to_spawn", &array_start_pos::enemy_to_spawn)
        .field("enemy", &array_start_pos::enemy)
        .field("can_gen", &array_start_pos::can_gen)
        .field("temp_random", &array_start_pos::temp_random)
        .method("EnableAnimationCamera", &array_start_pos::EnableAnimationCamera)
        .method("DisableAnimationCamera", &array_start_pos::DisableAnimationCamera);
}

void array_start_pos::EnableAnimationCamera() {
    if (Animation_Camera) Animation_Camera->setActive(true);
}

void array_start_pos::DisableAnimationCamera() {
    if (Animation_Camera) Animation_Camera->setActive(false);
}

void array_start_pos::onStart() {
    engine::Entity* player = world().findWithTag(tags::Player);
    if (player && player_start_pos) player->transform().setPosition(player_start_pos->transform().position());
}

void array_start_pos::onFrame() {
    // The default count of -1 means no enemies, not an endless supply.
    if (!can_gen || enemy_to_spawn <= 0) return;
    // The two lists are read as pairs: a start point without its template (or the reverse) is a scene
    // fault, reported once; the spawning stops until the scene turns it on again.
    if (enemy_start_pos.empty() || enemy.size() != enemy_start_pos.size()) {
        engine::log::error(describeOwner() + ": " + std::to_string(enemy.size()) + " enemy templates for " +
                           std::to_string(enemy_start_pos.size()) + " start points; no enemy spawns");
        can_gen = false;
        return;
    }
    temp_random = drawStartIndex();
    spawnAt(temp_random);
    // A failed spawn uses up one of the supply as well, so a bad entry cannot log errors without
    // end.
    --enemy_to_spawn;
}

int array_start_pos::drawStartIndex() {
    const int count = static_cast<int>(enemy_start_pos.size());
    const int first = engine::Random::range(0, count);
    // With four points a repeat needs both draws to give the last index, a chance of 1 in 16
    // instead of 1 in 4. With a single point the redraw gives 0 again and is accepted, where
    // looping until the index changed would hang. As temp_random begins at 0, the first spawn is
    // also less likely to use point 0.
    return first == temp_random ? engine::Random::range(0, count) : first;
}

void array_start_pos::spawnAt(int index) {
    const auto i = static_cast<std::size_t>(index);
    const engine::Entity* point = enemy_start_pos[i].get();
    // onFrame has checked that the lists are equally long, but a single entry may still be empty.
    // When both are, the message names the position.
    if (!point || !enemy[i]) {
        engine::log::error(describeOwner() + ": start point " + std::to_string(index) + " has no " +
                           (point ? "enemy template" : "position"));
        return;
    }
    if (!world().spawn(enemy[i].name, point->transform().position(), engine::Quat::identity()))
        engine::log::error(describeOwner() + ": " + world().lastSpawnError());
}

}  // namespace game
