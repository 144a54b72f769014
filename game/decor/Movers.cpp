/*
 * Moves entities towards targets at a speed scaled by frame time, with stepTowards as the common
 * step. Moving_Boats loops through its points, moving_car_script drives its route and then back
 * again, move_towards goes to one entry and waits to be called on, and hint_mover chases a single
 * entity and then removes itself. Targets are read afresh each frame, so they may move. The route
 * followers keep their place in an index field and choose the next target once they are close
 * enough.
 */
#include "game/decor/Movers.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/data/Reflect.h"
#include "engine/math/Quat.h"
#include "engine/world/World.h"

namespace game {

namespace {

// Moves at most maxStep towards the target; turns to face it when asked and there is a way to face.
void stepTowards(engine::Transform& t, engine::Vec3 target, float maxStep, bool face) {
    // The step is capped at the remaining distance, so the entity lands exactly on the target
    // instead of overshooting. Facing is tested after the move, since at zero distance there is no
    // direction to look in.
    t.setPosition(engine::Vec3::moveTowards(t.position(), target, maxStep));
    if (face && engine::Vec3::distance(t.position(), target) > 0) t.lookAt(target);
}

}  // namespace

// --- Moving_Boats ---

void Moving_Boats::reflect(engine::TypeBuilder<Moving_Boats>& t) {
    t.field("points", &Moving_Boats::points)
        .field("_speed", &Moving_Boats::_speed)
        .field("start_Moving", &Moving_Boats::start_Moving)
        .field("destination_Index", &Moving_Boats::destination_Index);
}

void Moving_Boats::onStart() { start_Moving = true; }

void Moving_Boats::onFrame() {
    if (!start_Moving || points.empty()) return;
    // The index can be set from scene data, so a value outside the list restarts the route at the
    // first point.
    if (destination_Index < 0 || destination_Index >= static_cast<int>(points.size())) destination_Index = 0;
    const engine::Entity* point = points[static_cast<std::size_t>(destination_Index)].get();
    if (!point) {
        engine::log::warning(describeOwner() + ": points[" + std::to_string(destination_Index) + "] is missing; skipped");
        // Moving the index on keeps one missing point from halting the boat; each missing point
        // costs one frame without movement.
        destination_Index = (destination_Index + 1) % static_cast<int>(points.size());
        return;
    }
    const engine::Vec3 target = point->transform().position();
    stepTowards(transform(), target, _speed * world().time().deltaTime(), false);
    // Within 2 units counts as reached, so the boat turns for the next point before touching this
    // one. With three points, index 2 is followed by (2 + 1) % 3 = 0.
    if (engine::Vec3::distance(transform().position(), target) < 2.0f)
        destination_Index = (destination_Index + 1) % static_cast<int>(points.size());
}

// --- moving_car_script ---

void moving_car_script::reflect(engine::TypeBuilder<moving_car_script>& t) {
    t.field("position", &moving_car_script::position)
        .field("speed", &moving_car_script::speed)
        .field("target_transform", &moving_car_script::target_transform)
        .field("counter", &moving_car_script::counter)
        .field("stop_for_seconds", &moving_car_script::stop_for_seconds)
        .field("i", &moving_car_script::i);
}

void moving_car_script::onStart() {
    if (i < 0 || i >= static_cast<int>(position.size())) {
        engine::log::warning(describeOwner() + ": no route point " + std::to_string(i) + "; the car stays");
        return;
    }
    // If this entry is empty, the target stays unset and onFrame returns at once, so the car does
    // not move.
    target_transform = position[static_cast<std::size_t>(i)];
}

void moving_car_script::onFrame() {
    if (!target_transform) return;
    const engine::Vec3 target = target_transform->transform().position();
    stepTowards(transform(), target, speed * world().time().deltaTime(), true);
    ++counter;
    // Arrival is tested only on every fifth counted frame. stop_for_seconds marks a nextPoint
    // already waiting, so a second one cannot start and advance the index twice; the car itself
    // keeps stepping meanwhile.
    if (counter % 5 != 0 || stop_for_seconds) return;
    if (engine::Vec3::distance(transform().position(), target) <= 0.2f) {
        stop_for_seconds = true;
        startSequence(nextPoint());
    }
}

// Deactivation stops the wait for the next point; the car looks again once it is back.
void moving_car_script::onDeactivate() { stop_for_seconds = false; }

engine::Sequence moving_car_script::nextPoint() {
    co_await engine::next_frame();
    // The index advances only if it still refers to the target just reached.
    if (position[static_cast<std::size_t>(i)].get() == target_transform.get()) ++i;
    if (i >= static_cast<int>(position.size())) {
        // Drive the route back, starting from the point just reached.
        std::reverse(position.begin(), position.end());
        // For a route A, B, C the index reaches 3 after C; the list becomes C, B, A and index 0 is
        // C again. The car is already there, so a following arrival test moves it on to B.
        i = 0;
    }
    target_transform = position[static_cast<std::size_t>(i)];
    stop_for_seconds = false;
}

// --- move_towards ---

void move_towards::reflect(engine::TypeBuilder<move_towards>& t) {
    t.field("is_normal_moving", &move_towards::is_normal_moving)
        .field("speed", &move_towards::speed)
        .field("position_array", &move_towards::position_array)
        .field("position_counter", &move_towards::position_counter)
        .field("pos_1", &move_towards::pos_1)
        .method("make_true", &move_towards::make_true);
}

void move_towards::onStart() { make_true(); }

void move_towards::make_true() {
    chooseNextTarget();
    // Movement is switched on only when a target was found, so an empty entry or a short list
    // leaves the entity where it is.
    is_normal_moving = static_cast<bool>(pos_1);
}

void move_towards::chooseNextTarget() {
    // Entry 0 is never a target, so a list of fewer than two entries has none to go to.
    const int count = static_cast<int>(position_array.size());
    if (count < 2) {
        engine::log::warning(describeOwner() + ": position_array has no entry past the first; it stays");
        pos_1.reset();
        return;
    }
    // position_counter holds the entry to take next and wraps to 1, not 0. With three entries the
    // picks run 1, 2, 1, 2. It is advanced straight after the pick, which is why the warning below
    // subtracts 1.
    if (position_counter < 1 || position_counter >= count) position_counter = 1;
    pos_1 = position_array[static_cast<std::size_t>(position_counter)];
    ++position_counter;
    if (!pos_1) engine::log::warning(describeOwner() + ": position_array[" + std::to_string(position_counter - 1) + "] is missing; it stays");
}

void move_towards::onFrame() {
    if (!is_normal_moving || !pos_1) return;
    const engine::Vec3 target = pos_1->transform().position();
    stepTowards(transform(), target, speed * world().time().deltaTime(), true);
    if (engine::Vec3::distance(transform().position(), target) < 0.1f) {
        chooseNextTarget();
        is_normal_moving = false;  // waits for make_true
    }
}

// --- hint_mover ---

void hint_mover::reflect(engine::TypeBuilder<hint_mover>& t) {
    t.field("enemy_player", &hint_mover::enemy_player)
        .field("speed", &hint_mover::speed)
        .method("set_target", &hint_mover::set_target);
}

void hint_mover::set_target(engine::Entity* target) { enemy_player = engine::Ref<engine::Entity>(target); }

void hint_mover::onFrame() {
    // A target that was never set is treated like one that has gone: the hint removes itself on
    // its first frame. Call set_target before then.
    if (!enemy_player) {
        world().destroy(&entity());
        return;
    }
    const engine::Vec3 target = enemy_player->transform().position();
    stepTowards(transform(), target, speed * world().time().deltaTime(), false);
    // Multiplying on the right spins the hint about its own x axis, and scaling by frame time
    // keeps the rate independent of the frame rate.
    transform().setLocalRotation(transform().localRotation() *
                                 engine::Quat::angleAxis(100 * world().time().deltaTime(), engine::Vec3::right()));
    // Exact equality works here because the capped step puts the hint precisely on the target.
    if (transform().position() == target) world().destroy(&entity());
}

}  // namespace game
