/*
 * Tests on each physics step whether the model's capsule touches CollisionLayer, and on contact
 * sets the animator's land parameter, spawns the dust and plays the sound. That parameter is also
 * the memory of having landed: the effects repeat only after it reads false again.
 */
#include "game/meta/character_selection_player_anim.h"

#include "engine/data/Reflect.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/world/World.h"
#include "game/meta/CharacterPreviewNames.h"

namespace game {

using engine::Vec3;

void character_selection_player_anim::reflect(engine::TypeBuilder<character_selection_player_anim>& t) {
    t.field("DustEffectLand", &character_selection_player_anim::DustEffectLand)
        .field("capsule", &character_selection_player_anim::capsule)
        .field("animator", &character_selection_player_anim::animator)
        .field("land_sound", &character_selection_player_anim::land_sound)
        .field("CollisionLayer", &character_selection_player_anim::CollisionLayer)
        .field("audio_source", &character_selection_player_anim::audio_source);
}

// References already set are kept, so the repeated calls from creation, activation and start only
// fill gaps.
void character_selection_player_anim::findParts() {
    if (!capsule) capsule = getComponent<engine::CapsuleCollider>();
    if (!animator) animator = getComponentInChildren<engine::Animator>();
    if (!audio_source) audio_source = getComponent<engine::AudioSource>();
}

void character_selection_player_anim::onPhysicsStep() {
    if (!capsule) return;
    const Vec3 p = transform().position();
    // With a radius of 0.5 the lower sphere is centred 0.4 above the model's position and reaches
    // 0.1 below it, so ground just under that point counts as contact.
    isGrounded = engine::PhysicsWorld::of(world()).checkCapsule(p + capsule->center, p + Vec3::up() * (capsule->radius - 0.1f),
                                                                 capsule->radius, CollisionLayer);
    // isGrounded is updated before this return, so it keeps following the contact after the
    // landing has played.
    if (!isGrounded || !animator || animator->getBool(preview_params::land)) return;
    animator->setBool(preview_params::land, true);
    if (DustEffectLand) world().spawn(DustEffectLand.name, p + Vec3::up() * 0.13f, engine::Quat::identity());
    if (audio_source && land_sound) audio_source->playOneShot(land_sound, 1.0f);
}

}  // namespace game
