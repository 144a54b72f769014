#pragma once
// The player's combat component. What exists so far: the process-wide flag that freezes the joystick while
// a rooted attack plays, and the sword and trail hooks that the animation events and the weapon-button
// swap call, which take no action of their own.
// TODO(PlayerCombat): attacks, combos, damage, knockdown and revival; then the player templates carry it.
#include "engine/object/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class PlayerCombat : public engine::Component {
public:
    // While set the joystick does not steer (attacks that root the player set it).
    static bool stop_Moving;

    // Hooks of the sword, magic and trail effects: accepted, with no effect on play.
    void Prespawn_Magic() {}
    void Draw_Magic() {}
    void Set_Trail_off() {}
    void ShowSwordTrail(int) {}
    void Disable_Trails() {}
    void Draw_Sword() {}
    void Undraw_Sword() {}
    void undraw() {}
    void showNinaParticles() {}

    static void reflect(engine::TypeBuilder<PlayerCombat>& t);
};

}  // namespace game
