#pragma once
// A trigger volume that starts the wave system's current wave when the player walks into it, once.
#include "engine/core/Handle.h"
#include "engine/object/Component.h"

namespace engine {
class Collider;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class EnemyWaveSystem;

class AreaColliderTrigger : public engine::Component {
public:
    engine::Ref<game::EnemyWaveSystem> EnemyWaveSystem;

    void onTriggerEnter(engine::Collider& other) override;
    static void reflect(engine::TypeBuilder<AreaColliderTrigger>& t);
};

}  // namespace game
