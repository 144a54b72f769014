/*
 * Applies damage and healing to a unit and passes on the consequences. A killing blow first
 * adjusts time scale, body and boss flag, then sends the death message and has the enemies'
 * tactics set again, and only then raises the health event, so listeners see a unit that has
 * already handled its death. A per-frame check covers enemies that reach 0 by another route, and
 * _once keeps it from repeating a death already announced.
 */
#include "game/core/HealthSystem.h"

#include <algorithm>

#include "engine/core/Resets.h"
#include "engine/data/Reflect.h"
#include "engine/world/World.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameTimeScale.h"
#include "game/core/Names.h"
#include "game/enemies/EnemyManager.h"

namespace game {

bool HealthSystem::is_Boss_Done = false;
HealthSystem::OnHealthChange HealthSystem::onHealthChange;

namespace {
// The flag and the listener list are static and belong to no single unit, so no component's end
// would clear them; this reset does.
[[maybe_unused]] const bool registered = engine::resets::add("HealthSystem", [] {
    HealthSystem::is_Boss_Done = false;
    HealthSystem::onHealthChange.clear();
});
}  // namespace

void HealthSystem::reflect(engine::TypeBuilder<HealthSystem>& t) {
    t.field("is_player", &HealthSystem::is_player)
        .field("is_enemy", &HealthSystem::is_enemy)
        .field("is_Boss", &HealthSystem::is_Boss)
        .field("MaxHp", &HealthSystem::MaxHp, engine::atLeast(1))
        .field("CurrentHp", &HealthSystem::CurrentHp, engine::atLeast(0))
        .field("invulnerable", &HealthSystem::invulnerable)
        .method("SubstractHealth", &HealthSystem::SubstractHealth)
        .method("AddHealth", &HealthSystem::AddHealth);
}

void HealthSystem::announceDeath() {
    entity().sendMessage(messages::Death);
    // The survivors share out the attack slots again.
    EnemyManager::SetEnemyTactics();
}

void HealthSystem::SubstractHealth(int damage) {
    // Tested after the death messages, whose handlers may destroy this component; going on without
    // the test would touch members that no longer exist.
    const engine::Ref<HealthSystem> self(this);
    if (CurrentHp == 0) entity().sendMessage(messages::Death);
    if (!self) return;
    if (!invulnerable) {
        // With 5 points left, 8 damage gives 0, not -3, so the comparisons with 0 can be exact.
        CurrentHp = std::clamp(CurrentHp - damage, 0, MaxHp);
        if (is_Boss)
            if (engine::Entity* gui = world().findWithTag(tags::Ingamegui))
                gui->sendMessage(messages::UpdateBossHealthBar, fraction());
        if (CurrentHp == 0) {
            // Going through GameTimeScale also ends a near-freeze and puts the saved physics step
            // back.
            if (is_enemy) GameTimeScale::set(world(), 1.0f);
            if (!is_player)
                if (auto* rb = getComponent<engine::Rigidbody>()) {
                    // The body may fall and slide, but does not tumble.
                    rb->setConstraints(engine::RigidbodyConstraints::None);
                    rb->setConstraints(engine::RigidbodyConstraints::FreezeRotation);
                }
            if (is_Boss) is_Boss_Done = true;
            // Set before the announcement, so that onFrame does not send Death again for this
            // kill.
            _once = true;
            announceDeath();
            if (!self) return;
        }
    }
    // An invulnerable unit gets here too, and its unchanged fraction is raised.
    SendUpdateEvent();
}

void HealthSystem::AddHealth(int amount) {
    CurrentHp = std::clamp(CurrentHp + amount, 0, MaxHp);
    SendUpdateEvent();
}

void HealthSystem::SendUpdateEvent() {
    if (!onHealthChange.empty()) onHealthChange.raise(fraction(), &entity());
}

// Catches an enemy whose points are 0 without a blow, such as one loaded that way; the time scale,
// body and boss steps are not run on this path.
void HealthSystem::onFrame() {
    if (is_enemy && CurrentHp == 0 && !_once) {
        _once = true;
        announceDeath();
    }
}

}  // namespace game
