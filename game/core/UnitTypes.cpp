/*
 * Gives the shared unit enums their text, in two separate ways. The name functions turn a value
 * into a string for output, while registerUnitTypes hands name and value pairs to the engine's
 * enum registry. The two do not share their tables, so a new state or input action has to be added
 * to the enum, the name array and the registration list.
 */
#include "game/core/UnitTypes.h"

#include <array>

#include "engine/data/Reflect.h"

namespace game {

namespace {
// Indexed by the enum's number, so the order must follow UNITSTATE from 0 to 19. Too many names
// for the stated size do not compile, but too few leave empty names at the end.
constexpr std::array<std::string_view, 20> stateNames = {
    "IDLE",   "WALK",      "JUMPING",    "LAND",     "JUMPKICK",          "PUNCH",       "KICK",
    "ATTACK", "DEFEND",    "HIT",        "DEATH",    "THROW",             "PICKUPITEM",  "KNOCKDOWN",
    "KNOCKDOWNGROUNDED",   "GROUNDPUNCH", "GROUNDKICK", "GROUNDHIT",      "STANDUP",     "USEWEAPON"};
// The same rule holds here for INPUTACTION, from 0 to 11.
constexpr std::array<std::string_view, 12> inputActionNames = {
    "NONE", "PUNCH", "FLYINGKICK", "MAGIC", "HURRICANE", "SWORDACTION", "SWORDATTACK",
    "KICK", "JUMP",  "DEFEND",     "WEAPONATTACK", "SUPERSONICATTACK"};
}  // namespace

std::string_view unitStateName(UNITSTATE state) {
    // A negative value turns into a huge unsigned one, so the single upper test catches both ends:
    // 19 gives USEWEAPON, while 20 and -1 give UNKNOWN.
    const auto i = static_cast<std::size_t>(state);
    return i < stateNames.size() ? stateNames[i] : "UNKNOWN";
}

std::string_view inputActionName(INPUTACTION action) {
    const auto i = static_cast<std::size_t>(action);
    return i < inputActionNames.size() ? inputActionNames[i] : "UNKNOWN";
}

// A switch rather than a table, since the values run from -2 to 2 with a gap at 0; a value outside
// the enum, such as 0, gives "None".
std::string_view directionName(DIRECTION d) {
    switch (d) {
        case DIRECTION::Right: return "Right";
        case DIRECTION::Left: return "Left";
        case DIRECTION::Up: return "Up";
        case DIRECTION::Down: return "Down";
    }
    return "None";
}

// There is no dead zone: 0.01 already turns the unit Right (-1) and -0.01 turns it Left (1). The
// exact zero test keeps a unit facing the same way once input stops.
DIRECTION facingFromInput(float x, DIRECTION current) {
    if (x == 0.0f) return current;
    return x > 0 ? DIRECTION::Right : DIRECTION::Left;
}

void registerUnitTypes() {
    using engine::registerEnum;
    // The list's backing array lives as long as this local variable, so it is still valid during
    // the registerEnum call below.
    std::initializer_list<std::pair<std::string_view, UNITSTATE>> states = {
        {"IDLE", UNITSTATE::IDLE},           {"WALK", UNITSTATE::WALK},
        {"JUMPING", UNITSTATE::JUMPING},     {"LAND", UNITSTATE::LAND},
        {"JUMPKICK", UNITSTATE::JUMPKICK},   {"PUNCH", UNITSTATE::PUNCH},
        {"KICK", UNITSTATE::KICK},           {"ATTACK", UNITSTATE::ATTACK},
        {"DEFEND", UNITSTATE::DEFEND},       {"HIT", UNITSTATE::HIT},
        {"DEATH", UNITSTATE::DEATH},         {"THROW", UNITSTATE::THROW},
        {"PICKUPITEM", UNITSTATE::PICKUPITEM}, {"KNOCKDOWN", UNITSTATE::KNOCKDOWN},
        {"KNOCKDOWNGROUNDED", UNITSTATE::KNOCKDOWNGROUNDED}, {"GROUNDPUNCH", UNITSTATE::GROUNDPUNCH},
        {"GROUNDKICK", UNITSTATE::GROUNDKICK}, {"GROUNDHIT", UNITSTATE::GROUNDHIT},
        {"STANDUP", UNITSTATE::STANDUP},     {"USEWEAPON", UNITSTATE::USEWEAPON}};
    registerEnum<UNITSTATE>("UNITSTATE", states);
    registerEnum<DIRECTION>("DIRECTION", {{"Right", DIRECTION::Right}, {"Left", DIRECTION::Left}, {"Up", DIRECTION::Up},
                                          {"Down", DIRECTION::Down}});
    registerEnum<INPUTACTION>(
        "INPUTACTION", {{"NONE", INPUTACTION::NONE}, {"PUNCH", INPUTACTION::PUNCH}, {"FLYINGKICK", INPUTACTION::FLYINGKICK},
                        {"MAGIC", INPUTACTION::MAGIC}, {"HURRICANE", INPUTACTION::HURRICANE},
                        {"SWORDACTION", INPUTACTION::SWORDACTION}, {"SWORDATTACK", INPUTACTION::SWORDATTACK},
                        {"KICK", INPUTACTION::KICK}, {"JUMP", INPUTACTION::JUMP}, {"DEFEND", INPUTACTION::DEFEND},
                        {"WEAPONATTACK", INPUTACTION::WEAPONATTACK}, {"SUPERSONICATTACK", INPUTACTION::SUPERSONICATTACK}});
    // The values 0, 5 and 10 have gaps, so each name is paired with its enumerator instead of
    // relying on its place in the list.
    registerEnum<INPUTTYPE>("INPUTTYPE", {{"KEYBOARD", INPUTTYPE::KEYBOARD}, {"JOYPAD", INPUTTYPE::JOYPAD},
                                          {"TOUCHSCREEN", INPUTTYPE::TOUCHSCREEN}});
    registerEnum<AttackType>("AttackType", {{"Default", AttackType::Default}, {"SoftPunch", AttackType::SoftPunch},
                                            {"MediumPunch", AttackType::MediumPunch}, {"KnockDown", AttackType::KnockDown},
                                            {"SoftKick", AttackType::SoftKick}, {"HardKick", AttackType::HardKick},
                                            {"SpecialMove", AttackType::SpecialMove}, {"DeathBlow", AttackType::DeathBlow}});
    registerEnum<DEGENERATETYPE>("DEGENERATETYPE", {{"DEGENERATEONUSE", DEGENERATETYPE::DEGENERATEONUSE},
                                                    {"DEGENERATEONHIT", DEGENERATETYPE::DEGENERATEONHIT}});
}

}  // namespace game
