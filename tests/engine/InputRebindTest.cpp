// Rebinding the input table at run time: one key per target among its device's keys, the swap when the
// key drove something else, and the keys a device keeps while the other is rebound.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/InputBindings.h"
#include "engine/input/KeyCode.h"

namespace {

using engine::BindingTarget;
using engine::InputBindings;
using engine::KeyCode;
using engine::KeyDevice;

// These are the buttons the game asks for, not keys a player presses. They stand above the targets
// below because those are built from them, and globals in one file are initialised in order.
const KeyCode punch = *engine::joystickButton(2);
const KeyCode kick = *engine::joystickButton(3);

// Arrows and WASD across, Z and the pad's X punch, X kicks.
InputBindings table() {
    InputBindings b;
    // The first list drives the axis up, the second down.
    b.axes = {{"Across", {KeyCode::RightArrow, KeyCode::D}, {KeyCode::LeftArrow, KeyCode::A}, engine::AxisBinding::BothHeld::Positive}};
    // Each pair is the pressed key, then the button it drives. Punch appears twice, once for each
    // device.
    b.buttons = {{KeyCode::Z, punch}, {KeyCode::X, kick}, {KeyCode::PadX, punch}};
    return b;
}

// The flag picks the axis side: false is the negative list, here left arrow and A.
const BindingTarget left = BindingTarget::ofAxis("Across", false);
const BindingTarget right = BindingTarget::ofAxis("Across", true);
const BindingTarget punching = BindingTarget::ofButton(punch);
const BindingTarget kicking = BindingTarget::ofButton(kick);

using Keys = std::vector<KeyCode>;

TEST(InputRebindTest, AKeyDrivesOneTargetAndTheTargetItHeldTakesTheReplacedKey) {
    // swappedWith is what rebind returns, empty when no other target gave up the key. The last
    // four lists are the state afterwards, compared in order, so a key's place counts as well.
    struct Case {
        const char* what;
        BindingTarget target;
        KeyCode key;
        std::optional<BindingTarget> swappedWith;
        Keys punchKeys, kickKeys, leftKeys, padPunch;
    };
    // In the third row punch trades Z for A: A was second in left's list, so Z lands second. In
    // the fourth, left takes Z and hands punch its first key, the left arrow, and A ends up
    // driving nothing. In the last, kick has no controller key to give, so punch's controller list
    // becomes empty, yet punch is still reported.
    const Case cases[] = {
        {"a free key replaces the target's own", punching, KeyCode::J, std::nullopt, {KeyCode::J}, {KeyCode::X}, {KeyCode::LeftArrow, KeyCode::A}, {KeyCode::PadX}},
        {"a held key swaps", punching, KeyCode::X, kicking, {KeyCode::X}, {KeyCode::Z}, {KeyCode::LeftArrow, KeyCode::A}, {KeyCode::PadX}},
        {"the other takes the key's place in its list", punching, KeyCode::A, left, {KeyCode::A}, {KeyCode::X}, {KeyCode::LeftArrow, KeyCode::Z}, {KeyCode::PadX}},
        {"an axis direction keeps one key and gives its first", left, KeyCode::Z, punching, {KeyCode::LeftArrow}, {KeyCode::X}, {KeyCode::Z}, {KeyCode::PadX}},
        {"its own key leaves it that key alone", left, KeyCode::A, std::nullopt, {KeyCode::Z}, {KeyCode::X}, {KeyCode::A}, {KeyCode::PadX}},
        {"a controller button leaves the keyboard's keys", punching, KeyCode::PadStart, std::nullopt, {KeyCode::Z}, {KeyCode::X}, {KeyCode::LeftArrow, KeyCode::A}, {KeyCode::PadStart}},
        {"a target with none to give back leaves the other without the key", kicking, KeyCode::PadX, punching, {KeyCode::Z}, {KeyCode::X}, {KeyCode::LeftArrow, KeyCode::A}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new table for each row, so no rebind carries over into the next.
        InputBindings b = table();
        EXPECT_EQ(b.rebind(c.target, c.key), c.swappedWith);
        EXPECT_EQ(b.keysOf(punching, KeyDevice::Keyboard), c.punchKeys);
        EXPECT_EQ(b.keysOf(kicking, KeyDevice::Keyboard), c.kickKeys);
        EXPECT_EQ(b.keysOf(left, KeyDevice::Keyboard), c.leftKeys);
        EXPECT_EQ(b.keysOf(punching, KeyDevice::Controller), c.padPunch);
        EXPECT_EQ(b.keysOf(right, KeyDevice::Keyboard), (Keys{KeyCode::RightArrow, KeyCode::D}));
    }
}

TEST(InputRebindTest, AssignedKeysLeaveEveryOtherTargetAndTheInputPlaysTheNewTable) {
    InputBindings b = table();
    // Unlike rebind, nothing is swapped. Kick's keyboard list is replaced whole: Z leaves punch, D
    // leaves the right direction, and the X that kick had falls free.
    b.assign(kicking, KeyDevice::Keyboard, {KeyCode::Z, KeyCode::D});
    EXPECT_EQ(b.keysOf(kicking, KeyDevice::Keyboard), (Keys{KeyCode::Z, KeyCode::D}));
    EXPECT_TRUE(b.keysOf(punching, KeyDevice::Keyboard).empty());
    EXPECT_EQ(b.keysOf(right, KeyDevice::Keyboard), Keys{KeyCode::RightArrow});
    EXPECT_EQ(b.targetOf(KeyCode::X), std::nullopt);
    b.assign(BindingTarget::ofAxis("Upward", true), KeyDevice::Controller, {KeyCode::PadUp});

    engine::Input in;
    in.setBindings(b);
    in.beginFrame();
    in.pressKey(KeyCode::Z);
    in.pressKey(KeyCode::PadUp);
    EXPECT_TRUE(in.getKeyDown(kick));
    // Punch is still bound to the pad's X, but that key isn't pressed, so Z alone would have to
    // drive it.
    EXPECT_FALSE(in.getKey(punch));
    EXPECT_EQ(in.getAxis(engine::Name("Upward")), 1.0f) << "an axis the table lacked is added";
    in.beginFrame();
    in.releaseKey(KeyCode::Z);
    in.pressKey(KeyCode::X);
    // This would be true if Z still counted as held after its release or if X still drove kick.
    EXPECT_FALSE(in.getKey(kick)) << "an unbound key drives nothing";
}

}  // namespace
