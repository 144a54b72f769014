/*
 * Five small components, independent of each other, that the scene drives through messages and
 * start hooks. Two start a sequence that sleeps between its steps, so the frame loop is never held
 * up: one walks a fixed health table and ends, the other spawns copies without end. One sends a
 * single message at start. The last two wait behind a flag that messages switch on and off, and do
 * their moving in onFrame.
 */
#include "game/decor/ScriptedSequences.h"

#include <array>

#include "engine/core/Log.h"
#include "engine/data/Reflect.h"
#include "engine/math/Quat.h"
#include "engine/world/World.h"

namespace game {

namespace {
struct HealthStep {
    float after;  // seconds after the step before
    int health;
};
// The waits add up: health is 70 after 2 s, 35 after 5 s and 0 after 10 s.
constexpr std::array<HealthStep, 3> healthSteps{{{2, 70}, {3, 35}, {5, 0}}};
}  // namespace

// --- tester ---

void tester::reflect(engine::TypeBuilder<tester>& t) {
    t.field("health", &tester::health).field("health_bar_obj", &tester::health_bar_obj);
}

void tester::onStart() { startSequence(runDown()); }

engine::Sequence tester::runDown() {
    for (const HealthStep& s : healthSteps) {
        co_await engine::wait_seconds(s.after);
        // The field is set even without a bar; only the message to the bar is skipped.
        health = s.health;
        if (health_bar_obj) health_bar_obj->sendMessage(engine::Name("change_health"), health);
    }
}

// --- tester1 ---

void tester1::reflect(engine::TypeBuilder<tester1>& t) {
    t.field("player1", &tester1::player1).field("player2", &tester1::player2);
}

void tester1::onStart() {
    if (player1) player1->sendMessage(engine::Name("allow_rotate"));
    else engine::log::warning(describeOwner() + ": no player1 to allow to rotate");
}

// --- testing ---

void testing::reflect(engine::TypeBuilder<testing>& t) {
    t.field("can_rotate", &testing::can_rotate)
        .field("obj", &testing::obj)
        .field("y_pos", &testing::y_pos)
        .method("allow_rotate", &testing::allow_rotate)
        .method("disallow_rotate", &testing::disallow_rotate);
}

void testing::allow_rotate() { can_rotate = true; }
void testing::disallow_rotate() { can_rotate = false; }

// Turns 100 degrees on each frame, not each second, so the spin rate follows the frame rate.
void testing::onFrame() {
    if (can_rotate)
        transform().setLocalRotation(transform().localRotation() * engine::Quat::angleAxis(100, engine::Vec3::up()));
}

// --- testing_ins ---

void testing_ins::reflect(engine::TypeBuilder<testing_ins>& t) {
    t.field("obj", &testing_ins::obj).field("y_pos", &testing_ins::y_pos);
}

void testing_ins::onStart() {
    if (!obj) {
        engine::log::warning(describeOwner() + ": no obj to spawn");
        return;
    }
    // Started only once obj is known to be set, since the loop uses its name unchecked.
    startSequence(spawnForever());
}

engine::Sequence testing_ins::spawnForever() {
    for (;;) {
        co_await engine::wait_seconds(3);
        // Read anew for each copy, so x and z follow a spawner that has moved; the height comes
        // from y_pos alone. From y_pos 0 the copies appear at heights 0, 1 and 2.
        const engine::Vec3 p = transform().position();
        world().spawn(obj.name, {p.x, y_pos, p.z}, engine::Quat::identity());
        y_pos += 1;
    }
}

// --- testing1 ---

void testing1::reflect(engine::TypeBuilder<testing1>& t) {
    t.field("intial_x", &testing1::intial_x)
        .field("start_x", &testing1::start_x)
        .field("final_x", &testing1::final_x)
        .field("flag_reached", &testing1::flag_reached)
        .field("start", &testing1::start)
        .field("end", &testing1::end)
        .field("can_vibrate", &testing1::can_vibrate)
        .method("allow_vibrate", &testing1::allow_vibrate)
        .method("disallow_vib", &testing1::disallow_vib);
}

void testing1::allow_vibrate() { can_vibrate = true; }
void testing1::disallow_vib() { can_vibrate = false; }

// Fixes the swing 3 units to each side of the starting place: from x = 5 it runs between 2 and 8,
// and heads for 8 first.
void testing1::onStart() {
    const engine::Vec3 p = transform().position();
    intial_x = p.x;
    start_x = p.x - 3;
    final_x = p.x + 3;
    start = {start_x, p.y, p.z};
    end = {final_x, p.y, p.z};
}

void testing1::onFrame() {
    if (!can_vibrate) return;
    transform().setPosition(engine::Vec3::moveTowards(transform().position(), end, 10 * world().time().deltaTime()));
    // Exact comparison works because moveTowards ends on the target instead of passing it, and
    // end.x holds the very value compared. At 10 units a second, one crossing of 6 units takes 0.6
    // s.
    const float x = transform().position().x;
    if (x == final_x) end.x = start_x;
    else if (x == start_x) end.x = final_x;
}

}  // namespace game
