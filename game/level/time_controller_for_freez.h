#pragma once
// The countdown of the hurricane move's 7 s cooldown, on the label tagged "Time_Controller".
#include "game/level/CooldownCountdown.h"

namespace game {

class time_controller_for_freez : public CooldownCountdown {
public:
    time_controller_for_freez() : CooldownCountdown(7, 10) {}
    static void reflect(engine::TypeBuilder<time_controller_for_freez>& t) { reflectFields(t); }
};

}  // namespace game
