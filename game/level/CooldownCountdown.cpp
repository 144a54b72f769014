#include "game/level/CooldownCountdown.h"

#include "engine/data/Reflect.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Widgets.h"
#include "engine/world/World.h"
#include "game/level/TimeControllerSwordAttack.h"
#include "game/level/time_controller_for_freez.h"

namespace game {

template <class T>
void CooldownCountdown::reflectFields(engine::TypeBuilder<T>& t) {
    t.field("total_time", &CooldownCountdown::total_time)
        .field("init_time", &CooldownCountdown::init_time)
        .field("end_time", &CooldownCountdown::end_time)
        .field("temp_time", &CooldownCountdown::temp_time)
        .field("Hurricane_Time", &CooldownCountdown::Hurricane_Time)
        .field("do_it", &CooldownCountdown::do_it)
        .method("Start_Work", &CooldownCountdown::Start_Work);
}
template void CooldownCountdown::reflectFields(engine::TypeBuilder<time_controller_for_freez>&);
template void CooldownCountdown::reflectFields(engine::TypeBuilder<TimeControllerSwordAttack>&);

// A "Start_Work" may come before the first frame, in the frame the label is shown: it stands.
void CooldownCountdown::onStart() {
    if (do_it) return;
    setLabel("");
    do_it = false;
    end_time = world().time().time() + total_time;
    temp_time = total_time;
}

// Switched off and on again, a running countdown starts over at the length it last started with.
void CooldownCountdown::onActivate() { end_time = world().time().time() + temp_time; }

void CooldownCountdown::Start_Work() {
    init_time = world().time().time();
    temp_time = length_;
    end_time = init_time + length_;
    do_it = true;
}

void CooldownCountdown::onFrame() {
    if (!do_it) return;
    total_time = end_time - world().time().time();
    if (total_time <= 0) {
        setLabel("");
        do_it = false;
        return;
    }
    setLabel(std::to_string(engine::mathf::roundToInt(total_time)));
}

void CooldownCountdown::setLabel(std::string text) {
    if (Hurricane_Time) Hurricane_Time->text = std::move(text);
}

}  // namespace game
