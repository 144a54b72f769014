/*
 * Heals the first listed player found within range, then removes the item. Start-up collects the
 * tagged players once, and each late frame measures the distance to those whose references still
 * hold.
 */
#include "game/player/HealthPickup.h"

#include "engine/data/Reflect.h"
#include "engine/world/World.h"
#include "game/audio/GlobalAudioPlayer.h"
#include "game/core/HealthSystem.h"
#include "game/core/Names.h"

namespace game {

void HealthPickup::reflect(engine::TypeBuilder<HealthPickup>& t) {
    t.field("RestoreHP", &HealthPickup::RestoreHP, engine::atLeast(0))
        .field("pickupSFX", &HealthPickup::pickupSFX)
        .field("pickupEffect", &HealthPickup::pickupEffect)
        .field("pickUpRange", &HealthPickup::pickUpRange, engine::atLeast(0.0));
}

void HealthPickup::onStart() {
    for (engine::Entity* player : world().findAllWithTag(tags::Player)) Players.emplace_back(player);
}

void HealthPickup::onLateFrame() {
    if (taken_) return;
    const engine::Vec3 here = transform().position();
    for (const engine::Ref<engine::Entity>& player : Players) {
        // The bound is exclusive: with the default range of 1, a player 0.9 away takes the item
        // and one exactly 1 away does not.
        if (!player || (player->transform().position() - here).length() >= pickUpRange) continue;
        // A player without a HealthSystem gains nothing but still uses the item up.
        if (auto* health = player->getComponent<HealthSystem>()) health->AddHealth(RestoreHP);
        if (pickupEffect) world().spawn(pickupEffect.name, here, engine::Quat::identity());
        GlobalAudioPlayer::PlaySFXAtPosition(pickupSFX, here);
        taken_ = true;
        entity().destroy();
        // Stops at the first match in list order, so two players in range are not both healed.
        return;
    }
}

}  // namespace game
