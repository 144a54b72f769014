#pragma once
// The countdown of the sword move's 12 s cooldown, on the label tagged "Time_Controller_sword".
#include "game/level/CooldownCountdown.h"

namespace game {

class TimeControllerSwordAttack : public CooldownCountdown {
public:
    TimeControllerSwordAttack() : CooldownCountdown(12, 12) {}
    static void reflect(engine::TypeBuilder<TimeControllerSwordAttack>& t) { reflectFields(t); }
};

}  // namespace game
