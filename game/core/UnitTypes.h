#pragma once
// The vocabulary every fighting unit shares: what it is doing, which way it faces, the combat inputs and
// how attacks are classed.
#include <cstdint>
#include <string_view>

namespace game {

enum class UNITSTATE : std::int32_t {
    IDLE = 0,
    WALK = 1,
    JUMPING = 2,
    LAND = 3,
    JUMPKICK = 4,
    PUNCH = 5,
    KICK = 6,
    ATTACK = 7,
    DEFEND = 8,
    HIT = 9,
    DEATH = 10,
    THROW = 11,
    PICKUPITEM = 12,
    KNOCKDOWN = 13,
    KNOCKDOWNGROUNDED = 14,
    GROUNDPUNCH = 15,
    GROUNDKICK = 16,
    GROUNDHIT = 17,
    STANDUP = 18,
    USEWEAPON = 19,
};

// Only Right and Left are ever a facing; a point in front of a unit is at position + right * (distance * d).
enum class DIRECTION : std::int32_t { Right = -1, Left = 1, Up = 2, Down = -2 };

enum class INPUTACTION : std::int32_t {
    NONE = 0,
    PUNCH = 1,
    FLYINGKICK = 2,
    MAGIC = 3,
    HURRICANE = 4,
    SWORDACTION = 5,
    SWORDATTACK = 6,
    KICK = 7,
    JUMP = 8,
    DEFEND = 9,
    WEAPONATTACK = 10,
    SUPERSONICATTACK = 11,
};

enum class INPUTTYPE : std::int32_t { KEYBOARD = 0, JOYPAD = 5, TOUCHSCREEN = 10 };

enum class AttackType : std::int32_t {
    Default = 0,
    SoftPunch = 10,
    MediumPunch = 20,
    KnockDown = 30,
    SoftKick = 40,
    HardKick = 50,
    SpecialMove = 60,
    DeathBlow = 70,
};

enum class DEGENERATETYPE : std::int32_t { DEGENERATEONUSE = 0, DEGENERATEONHIT = 1 };

std::string_view unitStateName(UNITSTATE state);
std::string_view directionName(DIRECTION d);
std::string_view inputActionName(INPUTACTION action);

// A horizontal input as a facing: the sign of -x (x > 0 is Right); exactly 0 keeps `current`.
DIRECTION facingFromInput(float x, DIRECTION current);
// Whether a value is a facing at all (only Right and Left are).
constexpr bool isFacing(DIRECTION d) { return d == DIRECTION::Right || d == DIRECTION::Left; }

void registerUnitTypes();

}  // namespace game
