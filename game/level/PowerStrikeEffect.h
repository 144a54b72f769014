#pragma once
// The fire of the instant power kill. It burns for `duration` seconds of game time; as it stops, every
// enemy on the field at that moment (bosses too) takes a certain kill, and the effect goes `stopTime` + 2
// seconds later, when its last embers are out. Enemies that come in after it stopped are untouched.
#include "engine/object/Component.h"
#include "engine/sequence/Sequence.h"

namespace engine {
class Collider;
class World;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class PowerStrikeEffect : public engine::Component {
public:
    float duration = 2;
    float stopTime = 1;

    // Damage beyond any unit's hit points.
    static constexpr int certainKill = 600000;
    // Every entity tagged "Enemy" right now takes the certain kill.
    static void killEveryEnemy(engine::World& world);

    void onStart() override;
    static void reflect(engine::TypeBuilder<PowerStrikeEffect>& t);

private:
    engine::Sequence burn();
};

// A fire projectile of the effect (a falling meteor): the enemy it strikes stops colliding and falling,
// and takes the certain kill.
class PowerStrikeFireball : public engine::Component {
public:
    void onTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
