#pragma once
// A trigger volume that takes whatever falls into it (a pit, the water past a quay). A unit with hit
// points dies its own death there, so the player's fall loses the level and an enemy's counts as a kill
// that ends its wave; anything else is removed. Either flag reloads the level, behind the screen fader
// when the menus' manager has one.
#include "engine/object/Component.h"
#include "engine/sequence/Sequence.h"

namespace engine {
class Collider;
class Entity;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class KillBox : public engine::Component {
public:
    bool RestartOnPlayerKill = false;
    bool RestartOnEnemyKill = false;

    void onTriggerEnter(engine::Collider& other) override;
    static void reflect(engine::TypeBuilder<KillBox>& t);

private:
    void take(engine::Entity& body);
    engine::Sequence restartLevel();
    bool restarting_ = false;
};

}  // namespace game
