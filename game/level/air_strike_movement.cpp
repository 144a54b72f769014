/*
 * Flies the strike with a per-frame step and two sequences, tied together by two flags. onStart
 * places it and starts a wait, the wait sets can_move, and the first frame that moves it also
 * starts the messages to the soldiers. The path is fixed at the start, so a player who walks on is
 * not followed.
 */
#include "game/level/air_strike_movement.h"

#include <vector>

#include "engine/world/World.h"
#include "game/core/Names.h"
#include "game/level/HazardNames.h"

namespace game {

namespace hn = hazard_names;

void air_strike_movement::onStart() {
    engine::World& w = world();
    // Booked before the player is looked up, so the early return below still leaves the entity to
    // be removed.
    w.destroyAfter(&entity(), lifeTime);
    player_trans = w.findWithTag(tags::Player);
    if (!player_trans) return;
    const engine::Vec3 target = player_trans->transform().position();
    const engine::Vec3 f = transform().inverseTransformDirection(engine::Vec3::forward());
    start_pos = target - f * behind;
    final_pos = target + f * beyond;
    transform().setPosition(start_pos);
    transform().lookAt(target);
    if (engine::Entity* listener = w.findWithTag(hn::interactive_sound)) listener->sendMessage(hn::play_request_air_support);
    startSequence(takeOffLater());
}

engine::Sequence air_strike_movement::takeOffLater() {
    co_await engine::wait_seconds(waitBeforeFlight);
    can_move = true;
}

void air_strike_movement::onFrame() {
    if (!can_move || !player_trans) return;
    transform().setPosition(engine::Vec3::moveTowards(transform().position(), final_pos, world().time().deltaTime() * speed));
    if (call_destruction) return;
    call_destruction = true;
    startSequence(strikeTheSoldiers());
}

engine::Sequence air_strike_movement::strikeTheSoldiers() {
    std::vector<engine::Ref<engine::Entity>> soldiers;
    // The loop waits between soldiers, so any of them may be gone by its turn; those who appear
    // later are not in the list.
    for (engine::Entity* e : world().findAllWithTag(hn::enemy_soldier)) soldiers.emplace_back(e);
    for (const auto& soldier : soldiers) {
        if (soldier) soldier->sendMessage(hn::die_with_air_strike);
        co_await engine::wait_seconds(messageGap);
    }
}

}  // namespace game
