#pragma once
// Hit points of every unit that can be hurt. Every applied change is announced on onHealthChange; reaching
// 0 sends "Death" to the unit's own entity.
#include <cstdint>

#include "engine/message/Multicast.h"
#include "engine/object/Component.h"

namespace engine {
class Entity;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class HealthSystem : public engine::Component {
public:
    // (health fraction, the unit's entity)
    using OnHealthChange = engine::Multicast<float, engine::Entity*>;

    bool is_player = false;
    bool is_enemy = false;
    bool is_Boss = false;
    std::int32_t MaxHp = 20;
    std::int32_t CurrentHp = 20;
    bool invulnerable = false;

    // Process-wide: a boss has been killed (read by the wave system), and the change event.
    static bool is_Boss_Done;
    static OnHealthChange onHealthChange;

    void SubstractHealth(int damage);
    void AddHealth(int amount);
    bool isDead() const { return CurrentHp == 0; }
    void SendUpdateEvent();
    float fraction() const { return (1.0f / static_cast<float>(MaxHp)) * static_cast<float>(CurrentHp); }

    void onFrame() override;
    static void reflect(engine::TypeBuilder<HealthSystem>& t);

private:
    void announceDeath();
    bool _once = false;
};

}  // namespace game
