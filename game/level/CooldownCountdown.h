#pragma once
// The on-screen countdown of a special move's cooldown: "Start_Work" starts it at its full length, the
// label shows the whole seconds left and clears when the time is up. It runs on the game clock, so slow
// motion stretches it and a paused game holds it. time_controller_for_freez and
// TimeControllerSwordAttack are this with their own lengths.
#include <string>

#include "engine/core/Handle.h"
#include "engine/object/Component.h"

namespace engine {
class Text;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class CooldownCountdown : public engine::Component {
public:
    float total_time;     // while running: seconds left
    float init_time = 0;  // game clock when the countdown last started
    float end_time = 0;   // game clock at which the countdown ends
    float temp_time = 0;  // length of the countdown last started
    engine::Ref<engine::Text> Hurricane_Time;  // the label (both countdowns call it so)
    bool do_it = false;   // running

    void Start_Work();

    void onActivate() override;
    void onStart() override;
    void onFrame() override;

protected:
    CooldownCountdown(float length, float totalTime) : total_time(totalTime), length_(length) {}
    // The fields and the message, for each countdown type's own reflection.
    template <class T>
    static void reflectFields(engine::TypeBuilder<T>& t);

private:
    void setLabel(std::string text);
    float length_;  // seconds a "Start_Work" counts down from
};

}  // namespace game
