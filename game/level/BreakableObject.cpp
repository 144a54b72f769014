/*
 * Turns a blow into a chain of effects at the prop's position: sound, broken version, item and
 * then removal, each skipped when its field is empty or off. No damage is counted, so a prop
 * without destroyOnHit runs the whole chain again on the next blow.
 */
#include "game/level/BreakableObject.h"

#include "engine/core/Random.h"
#include "engine/data/Reflect.h"
#include "engine/object/Layers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/world/World.h"
#include "game/audio/GlobalAudioPlayer.h"

namespace game {

namespace {
const engine::Vec3 dropLaunch{0, 8, 0};
}

void BreakableObject::reflect(engine::TypeBuilder<BreakableObject>& t) {
    t.field("hitSFX", &BreakableObject::hitSFX)
        .field("destroyedGO", &BreakableObject::destroyedGO)
        .field("orientToImpactDir", &BreakableObject::orientToImpactDir)
        .field("spawnItem", &BreakableObject::spawnItem)
        .field("spawnChance", &BreakableObject::spawnChance, engine::within(0, 100))
        .field("destroyOnHit", &BreakableObject::destroyOnHit);
}

void BreakableObject::onStart() { entity().setLayer(engine::Layers::DestroyableObject); }

void BreakableObject::Hit(const DamageObject& d) {
    // Two blows of one frame reach a prop already on its way out: it breaks once.
    if (entity().destroyQueued()) return;
    const engine::Vec3 here = transform().position();
    if (!hitSFX.empty()) GlobalAudioPlayer::PlaySFXAtPosition(hitSFX, here);
    if (destroyedGO) {
        engine::Entity* broken = world().spawn(destroyedGO.name, here, engine::Quat::identity());
        if (broken && orientToImpactDir && d.inflictor) {
            // Only the side matters: an inflictor at x 5 and a prop at x 3 give 1, so the broken
            // version faces along +z; an inflictor at x 1 gives -1. Equal x counts as 1.
            const float towards = d.inflictor->transform().position().x >= here.x ? 1.0f : -1.0f;
            broken->transform().setRotation(engine::Quat::lookRotation({0, 0, towards}));
        }
    }
    // The comparison is strict, so a chance of 0 fails even against a draw of 0, while a chance of
    // 30 passes on draws from 0 to 29.
    if (spawnItem && spawnChance > static_cast<float>(engine::Random::range(0, 100))) {
        if (engine::Entity* item = world().spawn(spawnItem.name, here, engine::Quat::identity()))
            if (auto* rb = item->getComponent<engine::Rigidbody>()) rb->setVelocity(dropLaunch);
    }
    if (destroyOnHit) entity().destroy();
}

}  // namespace game
