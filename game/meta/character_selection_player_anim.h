#pragma once
// A preview model of the character panel coming down on its stage: once its capsule touches the ground it
// plays its landing, with a puff of dust and the landing sound.
#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Handle.h"
#include "engine/data/TemplateRef.h"
#include "engine/object/Component.h"
#include "engine/object/Layers.h"
#include "engine/physics/Collider.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class character_selection_player_anim : public engine::Component {
public:
    bool isGrounded = false;
    engine::TemplateRef DustEffectLand;
    engine::Ref<engine::CapsuleCollider> capsule;
    engine::Ref<engine::Animator> animator;
    engine::AudioClipRef land_sound;
    engine::LayerMask CollisionLayer;
    engine::Ref<engine::AudioSource> audio_source;

    void onCreate() override { findParts(); }
    void onActivate() override { findParts(); }
    void onStart() override { findParts(); }
    void onPhysicsStep() override;
    static void reflect(engine::TypeBuilder<character_selection_player_anim>& t);

private:
    // What content did not set: the own capsule and audio source, the state machine here or below.
    void findParts();
};

}  // namespace game
