#include "game/enemies/AreaColliderTrigger.h"

#include "engine/data/Reflect.h"
#include "engine/physics/Collider.h"
#include "game/core/Names.h"
#include "game/enemies/EnemyWaveSystem.h"

namespace game {

void AreaColliderTrigger::reflect(engine::TypeBuilder<AreaColliderTrigger>& t) {
    t.field("EnemyWaveSystem", &AreaColliderTrigger::EnemyWaveSystem);
}

void AreaColliderTrigger::onTriggerEnter(engine::Collider& other) {
    // The player's shapes may sit on a child of the unit: the tag is on the unit's root.
    if (!other.entity().root().compareTag(tags::Player)) return;
    if (EnemyWaveSystem) EnemyWaveSystem->StartNewWave();
    entity().destroy();
}

}  // namespace game
