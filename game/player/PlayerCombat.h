#pragma once
// The player's combat component. So far only its process-wide flag exists: while it is set the joystick
// does not steer (attacks that root the player set it).
namespace game {

class PlayerCombat {
public:
    static bool stop_Moving;
};

}  // namespace game
