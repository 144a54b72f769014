#include "game/meta/character_selection_player_movement.h"

#include "engine/animation/Animator.h"
#include "engine/data/Reflect.h"
#include "engine/physics/Rigidbody.h"
#include "engine/world/World.h"
#include "game/meta/CharacterPreviewNames.h"

namespace game {

using engine::Vec3;

namespace {
// Frames between two looks at the distance left: the model may pass its mark by a few centimetres.
constexpr int framesBetweenArrivalChecks = 5;
constexpr float arrivedWithin = 0.2f;
}  // namespace

void character_selection_player_movement::reflect(engine::TypeBuilder<character_selection_player_movement>& t) {
    t.field("target", &character_selection_player_movement::target)
        .field("speed", &character_selection_player_movement::speed, engine::atLeast(0.0))
        .method("run_away_next", &character_selection_player_movement::run_away_next)
        .method("run_away_previous", &character_selection_player_movement::run_away_previous);
}

void character_selection_player_movement::onCreate() {
    placedAt_ = transform().position();
    placedRotation_ = transform().rotation();
}

void character_selection_player_movement::onActivate() {
    is_running = false;
    transform().setPosition(placedAt_);
    transform().setRotation(placedRotation_);
    if (auto* body = getComponent<engine::Rigidbody>()) body->setVelocity(Vec3::zero());
}

void character_selection_player_movement::run(bool next) {
    // The model faces local -x: unturned it runs to screen left, turned half round to screen right.
    runRotation_ = next ? engine::Quat::identity() : engine::Quat::euler(0, 180, 0);
    transform().setRotation(runRotation_);
    next_or_pre = next;
    if (auto* animator = getComponentInChildren<engine::Animator>()) animator->setBool(preview_params::run, true);
    is_running = true;
    counter = 0;
}

void character_selection_player_movement::stop() {
    is_running = false;
    if (auto* animator = getComponentInChildren<engine::Animator>()) animator->setBool(preview_params::run, false);
    transform().setRotation(placedRotation_);  // on its mark it turns back to face the camera as placed
}

void character_selection_player_movement::onFrame() {
    if (!is_running || !target) return;
    const Vec3 here = transform().position();
    // Level with the model: the mark says where to stand, the stage how high.
    const Vec3 goal{target->transform().position().x, here.y, target->transform().position().z};
    transform().setPosition(Vec3::moveTowards(here, goal, speed * world().time().deltaTime()));
    transform().setRotation(runRotation_);
    if (++counter % framesBetweenArrivalChecks == 0 && Vec3::distance(transform().position(), goal) <= arrivedWithin) stop();
}

}  // namespace game
