#pragma once
// The only door between a unit's logic and its animation state machine, and the receiver of the
// animation events the clips call by name. Events that belong to the unit's logic are passed on: to the
// player's combat component on this entity, or to the enemy's logic on the parent.
// In the first scene of the game (build index 0, characters on show outside a fight) the bridge stays
// still except for the events marked "always" and a showcase hit effect.
#include <string>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/data/TemplateRef.h"
#include "engine/object/Component.h"
#include "engine/sequence/Sequence.h"
#include "game/core/UnitTypes.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class UnitAnimator : public engine::Component {
public:
    bool is_player = false;
    engine::TemplateRef DustEffectLand, DustEffectJump, HitEffect, DefendEffect;
    engine::AudioClipRef hit_sound;
    engine::Ref<engine::Animator> animator;
    int scene_index = -1;
    engine::Ref<engine::AudioSource> AS;
    bool once = false;
    DIRECTION currentDirection = DIRECTION::Right;

    // Called by code.
    void SetAnimatorTrigger(engine::Name name);
    void SetAnimatorBool(engine::Name name, bool state);
    void SetAnimatorFloat(engine::Name name, float value);
    void SetDirection(DIRECTION dir);
    void ShowHitEffect();
    void ShowDefendEffect();
    void ShowDustEffectLand();
    void ShowDustEffectJump();
    void FlickerSequence(float delayBeforeStart);

    // Animation events.
    void Ready();
    void Check4Hit();
    void PlaySFX(const std::string& name);
    void StopSFX(const std::string&) {}
    void AddForce(float) {}
    void CamShake(float intensity);
    void reload_end();
    void destroy_me();
    void Show_Hurricane_Particles();
    void Stop_Hurricane_Particles();
    void ShowInGameGUI();
    void HideGui();
    void ShowGuiBack();
    void Show_Sword_Trail(int n);
    void Draw_Sword();
    void UnDraw_Sword();
    void Show_Nina_Particles();
    void start_Sonic_Action();
    void Show_Weapon();
    void SpawnProjectile(const std::string& name);
    void Show_Weapon_In_Hnad();
    void Hide_Weapon_In_Hnad();
    void slow_Time();
    void normalize_Time();

    bool inShowcaseScene() const { return scene_index == 0; }

    void onCreate() override;
    static void reflect(engine::TypeBuilder<UnitAnimator>& t);

private:
    void spawnEffect(const engine::TemplateRef& effect, float height);
    // Passes an event to the player's combat component on this entity; logs when nothing took it.
    void toPlayerCombat(engine::Name method, const engine::MessageArg& arg = {});
    // The same, for events that need no receiver.
    void toPlayerCombatIfPresent(engine::Name method, const engine::MessageArg& arg = {});
    // A message to an entity's components other than this bridge, which may share the entity and answer
    // to the same event names.
    void sendToOthers(engine::Entity& target, engine::Name method);
    engine::Sequence flicker(float delayBeforeStart);
    void endUnit();
    engine::Sequence clearOnceLater();
};

}  // namespace game
