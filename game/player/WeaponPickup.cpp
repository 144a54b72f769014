/*
 * Watches the distance to the players and tells one when this weapon comes into or goes out of
 * reach. The player's combat remembers the item and, during its pick-up move, sends OnPickup back,
 * which hands over the weapon and removes the pickup.
 */
#include "game/player/WeaponPickup.h"

#include "engine/data/Reflect.h"
#include "engine/world/World.h"
#include "game/audio/GlobalAudioPlayer.h"
#include "game/core/Names.h"
#include "game/player/PlayerCombat.h"
#include "game/player/WeaponNames.h"

namespace game {

void WeaponPickup::reflect(engine::TypeBuilder<WeaponPickup>& t) {
    t.field("weapon", &WeaponPickup::weapon)
        .field("SFX", &WeaponPickup::SFX)
        .field("pickupEffect", &WeaponPickup::pickupEffect)
        .field("pickUpRange", &WeaponPickup::pickUpRange, engine::atLeast(0.0))
        .method("OnPickup", &WeaponPickup::OnPickup)
        .method("GiveWeaponToPlayer", &WeaponPickup::GiveWeaponToPlayer);
}

void WeaponPickup::onStart() {
    // Gathered once, so a player spawned later is not noticed by this pickup.
    for (engine::Entity* player : world().findAllWithTag(tags::Player)) Players.emplace_back(player);
}

void WeaponPickup::onLateFrame() {
    const engine::Vec3 here = transform().position();
    for (const engine::Ref<engine::Entity>& player : Players) {
        // A player that no longer exists leaves an empty reference, which is skipped.
        if (!player) continue;
        const float d = (player->transform().position() - here).length();
        // Exactly at the range is neither in nor out, so a player standing on the edge gets no flicker.
        if (d < pickUpRange && !playerinRange) {
            // Remembering the player makes ItemInRange go out once on entry, not on every frame
            // spent in range.
            playerinRange = player;
            player->sendMessage(weapon_messages::ItemInRange, engine::Ref<engine::Entity>(&entity()));
            return;
        }
        if (d > pickUpRange && playerinRange) {
            playerinRange->sendMessage(weapon_messages::ItemOutOfRange, engine::Ref<engine::Entity>(&entity()));
            playerinRange = nullptr;
        }
    }
}

void WeaponPickup::OnPickup(engine::Entity* player) {
    if (pickupEffect) world().spawn(pickupEffect.name, transform().position(), engine::Quat::identity());
    GlobalAudioPlayer::PlaySFX(SFX);
    GiveWeaponToPlayer(player);
    // Comes last because the weapon is a member of this component; equipWeapon has stored its own
    // copy by now.
    entity().destroy();
}

void WeaponPickup::GiveWeaponToPlayer(engine::Entity* player) {
    if (!player) return;
    if (auto* combat = player->getComponent<PlayerCombat>()) combat->equipWeapon(weapon);
}

}  // namespace game
