/*
 * Three components share one helper that multiplies a small turn onto the right of the local
 * rotation, which makes the axis the entity's own, not its parent's. They differ in how the axis
 * is chosen and in whether the rate is scaled by the frame time.
 */
#include "game/decor/Spinners.h"

#include <array>
#include <string_view>

#include "engine/data/Reflect.h"
#include "engine/math/Quat.h"
#include "engine/world/World.h"

namespace game {

namespace {

struct AxisRule {
    std::string_view name;
    engine::Vec3 axis;
    bool perFrame;  // the rate applies once a frame rather than once a second
};

// Names are matched exactly, and only "y" is marked as per frame.
constexpr std::array<AxisRule, 5> axisRules{{
    {"y", engine::Vec3::up(), true},
    {"x", engine::Vec3::right(), false},
    {"-x", engine::Vec3::left(), false},
    {"z", engine::Vec3::forward(), false},
    {"-z", engine::Vec3::back(), false},
}};

// Turns about an axis of the entity's own.
void turn(engine::Transform& t, engine::Vec3 axis, float degrees) {
    t.setLocalRotation(t.localRotation() * engine::Quat::angleAxis(degrees, axis));
}

}  // namespace

void rotate::reflect(engine::TypeBuilder<rotate>& t) {
    t.field("rotate_along", &rotate::rotate_along).field("speed", &rotate::speed);
}

void rotate::onFrame() {
    for (const AxisRule& rule : axisRules) {
        if (rule.name != rotate_along) continue;
        // At speed 10 and 60 frames a second, "y" turns 600 degrees a second, while "x" turns 10.
        turn(transform(), rule.axis, rule.perFrame ? speed : speed * world().time().deltaTime());
        return;
    }
}

void rotation::reflect(engine::TypeBuilder<rotation>& t) { t.field("speed", &rotation::speed); }

void rotation::onFrame() {
    turn(transform(), engine::Vec3::forward(), static_cast<float>(speed) * world().time().deltaTime());
}

void SimpleRotate::reflect(engine::TypeBuilder<SimpleRotate>& t) { t.field("DegPerSec", &SimpleRotate::DegPerSec); }

void SimpleRotate::onFrame() { turn(transform(), engine::Vec3::up(), DegPerSec * world().time().deltaTime()); }

}  // namespace game
