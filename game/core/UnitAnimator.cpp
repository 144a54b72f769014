/*
 * Turns calls from unit logic into animator parameters and effects, and animation events into
 * calls on combat code. reflect registers the handlers by name; onCreate fills animator and the
 * scene_index that the scene guards test. From there an event becomes a message to PlayerCombat, a
 * direct call to EnemyAI on the parent, or work done here such as spawning an effect; is_player
 * picks the side where both are possible. flicker is the drawn-out end of a unit: it waits, blinks
 * or dissolves, and then destroys.
 */
#include "game/core/UnitAnimator.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/data/Reflect.h"
#include "engine/world/World.h"
#include "engine/render/MeshRenderer.h"
#include "game/audio/GlobalAudioPlayer.h"
#include "game/core/GameTimeScale.h"
#include "game/core/MathUtilities.h"
#include "game/core/Names.h"
#include "game/enemies/EnemyAI.h"
#include "game/input/Control_Switcher.h"
#include "game/level/Beam.h"
#include "game/level/CamShake.h"
#include "game/level/Projectile.h"
#include "game/player/PlayerCombat.h"
#include "game/player/weapon_equip.h"

namespace game {

using engine::Name;
using engine::Vec3;

// The strings are the names under which events arrive, so a changed string cuts off whatever still
// sends the old one. StopSFX and AddForce do nothing but stay registered, so events with those
// names still find a method. scene_index, AS, once and currentDirection are left out because they
// are run-time state.
void UnitAnimator::reflect(engine::TypeBuilder<UnitAnimator>& t) {
    t.field("is_player", &UnitAnimator::is_player)
        .field("DustEffectLand", &UnitAnimator::DustEffectLand)
        .field("DustEffectJump", &UnitAnimator::DustEffectJump)
        .field("HitEffect", &UnitAnimator::HitEffect)
        .field("DefendEffect", &UnitAnimator::DefendEffect)
        .field("hit_sound", &UnitAnimator::hit_sound)
        .field("animator", &UnitAnimator::animator)
        .method("Ready", &UnitAnimator::Ready)
        .method("Check4Hit", &UnitAnimator::Check4Hit)
        .method("ShowHitEffect", &UnitAnimator::ShowHitEffect)
        .method("ShowDefendEffect", &UnitAnimator::ShowDefendEffect)
        .method("ShowDustEffectLand", &UnitAnimator::ShowDustEffectLand)
        .method("ShowDustEffectJump", &UnitAnimator::ShowDustEffectJump)
        .method("PlaySFX", &UnitAnimator::PlaySFX)
        .method("StopSFX", &UnitAnimator::StopSFX)
        .method("AddForce", &UnitAnimator::AddForce)
        .method("CamShake", &UnitAnimator::CamShake)
        .method("reload_end", &UnitAnimator::reload_end)
        .method("destroy_me", &UnitAnimator::destroy_me)
        .method("Show_Hurricane_Particles", &UnitAnimator::Show_Hurricane_Particles)
        .method("Stop_Hurricane_Particles", &UnitAnimator::Stop_Hurricane_Particles)
        .method("ShowInGameGUI", &UnitAnimator::ShowInGameGUI)
        .method("HideGui", &UnitAnimator::HideGui)
        .method("ShowGuiBack", &UnitAnimator::ShowGuiBack)
        .method("Show_Sword_Trail", &UnitAnimator::Show_Sword_Trail)
        .method("Draw_Sword", &UnitAnimator::Draw_Sword)
        .method("UnDraw_Sword", &UnitAnimator::UnDraw_Sword)
        .method("Show_Nina_Particles", &UnitAnimator::Show_Nina_Particles)
        .method("start_Sonic_Action", &UnitAnimator::start_Sonic_Action)
        .method("Show_Weapon", &UnitAnimator::Show_Weapon)
        .method("SpawnProjectile", &UnitAnimator::SpawnProjectile)
        .method("Show_Weapon_In_Hnad", &UnitAnimator::Show_Weapon_In_Hnad)
        .method("Hide_Weapon_In_Hnad", &UnitAnimator::Hide_Weapon_In_Hnad)
        .method("slow_Time", &UnitAnimator::slow_Time)
        .method("normalize_Time", &UnitAnimator::normalize_Time)
        .method("FlickerSequence", &UnitAnimator::FlickerSequence);
}

void UnitAnimator::onCreate() {
    // An animator assigned beforehand is kept; the lookup on this entity is only the fallback.
    if (!animator) animator = getComponent<engine::Animator>();
    // Read once. Until then scene_index is -1, so inShowcaseScene() is false before creation.
    scene_index = world().scenes().activeScene().buildIndex;
    // AS stays null outside build index 0; Check4Hit uses it only in its showcase branch.
    if (inShowcaseScene()) AS = getComponentInParent<engine::AudioSource>();
}

// This setter and the two below drop the call in the showcase scene or without an animator, so
// callers need not test for either.
void UnitAnimator::SetAnimatorTrigger(Name name) {
    if (!inShowcaseScene() && animator) animator->setTrigger(name);
}

void UnitAnimator::SetAnimatorBool(Name name, bool state) {
    if (!inShowcaseScene() && animator) animator->setBool(name, state);
}

void UnitAnimator::SetAnimatorFloat(Name name, float value) {
    if (!inShowcaseScene() && animator) animator->setFloat(name, value);
}

// SpawnProjectile takes its direction from PlayerCombat, not from the field stored here.
void UnitAnimator::SetDirection(DIRECTION dir) {
    if (!inShowcaseScene()) currentDirection = dir;
}

// The height is added along world up and the rotation is identity, so the effect does not turn
// with the unit. With the unit at y = 2, ShowHitEffect spawns at 3.6. An unset template is skipped
// quietly.
void UnitAnimator::spawnEffect(const engine::TemplateRef& effect, float height) {
    if (inShowcaseScene() || !effect) return;
    world().spawn(effect.name, transform().position() + Vec3::up() * height, engine::Quat::identity());
}

void UnitAnimator::ShowHitEffect() { spawnEffect(HitEffect, 1.6f); }
void UnitAnimator::ShowDefendEffect() { spawnEffect(DefendEffect, 1.3f); }
void UnitAnimator::ShowDustEffectLand() { spawnEffect(DustEffectLand, 0.13f); }
void UnitAnimator::ShowDustEffectJump() { spawnEffect(DustEffectJump, 0.13f); }

void UnitAnimator::toPlayerCombat(Name method, const engine::MessageArg& arg) {
    PlayerCombat* combat = getComponent<PlayerCombat>();
    // The null test must come first, as deliver needs a live component. A deliver that returns
    // false gives the same warning as a missing component.
    if (!combat || !world().deliver(*combat, method, arg))
        engine::log::warning("no player combat component found on gameObject '" + entity().name() + "'.");
}

void UnitAnimator::toPlayerCombatIfPresent(Name method, const engine::MessageArg& arg) {
    if (PlayerCombat* combat = getComponent<PlayerCombat>()) world().deliver(*combat, method, arg);
}

void UnitAnimator::sendToOthers(engine::Entity& target, Name method) {
    const engine::Ref<engine::Entity> alive(&target);
    // A receiver may destroy the target or change its component list, so the handle and the size
    // are tested again on each round and the list is walked by index, not by iterator. Skipping
    // this bridge keeps Show_Weapon from calling itself when the player entity is its own.
    for (std::size_t i = 0; alive && i < target.components().size(); ++i)
        if (engine::Component* c = target.components()[i].get(); c != this) world().deliver(*c, method, {});
}

// Both kinds of unit are looked up on the parent here, while toPlayerCombat looks on this entity.
// Without a parent or a matching component the event is dropped without a warning.
void UnitAnimator::Ready() {
    if (inShowcaseScene()) return;
    engine::Entity* parent = entity().parent();
    if (!parent) return;
    if (is_player) {
        if (PlayerCombat* combat = parent->getComponent<PlayerCombat>()) world().deliver(*combat, messages::Ready, {});
        return;
    }
    if (EnemyAI* enemy = parent->getComponent<EnemyAI>()) enemy->Ready();
}

void UnitAnimator::Check4Hit() {
    if (inShowcaseScene()) {
        // once lets a single effect through until clearOnceLater resets it: after a hit at 0 s, an
        // event at 0.4 s shows nothing and one at 1.1 s can show again.
        if (animator && animator->isInState("gp") && !once) {
            // Spawned directly because spawnEffect returns early in this scene; the effect appears
            // at the unit's origin, with no height added.
            if (HitEffect) world().spawn(HitEffect.name, transform().position(), engine::Quat::identity());
            once = true;
            if (AS && hit_sound) AS->playOneShot(hit_sound);
        }
        startSequence(clearOnceLater());
        return;
    }
    if (is_player) {
        toPlayerCombat(messages::CheckForHit);
        return;
    }
    engine::Entity* parent = entity().parent();
    // A missing parent is treated like a parent without EnemyAI: both end in the warning.
    if (EnemyAI* enemy = parent ? parent->getComponent<EnemyAI>() : nullptr)
        enemy->CheckForHit();
    else
        engine::log::warning("no enemy AI component found on gameObject '" + entity().name() + "'.");
}

engine::Sequence UnitAnimator::clearOnceLater() {
    co_await engine::wait_seconds(1.0f);
    once = false;
}

void UnitAnimator::PlaySFX(const std::string& name) {
    if (!inShowcaseScene()) GlobalAudioPlayer::PlaySFXAtPosition(name, transform().position() + Vec3::up());
}

void UnitAnimator::CamShake(float intensity) {
    // The namespace is spelled out because inside this class the plain name CamShake means the
    // member function.
    if (!inShowcaseScene()) game::CamShake::shakeMain(world(), intensity);
}

void UnitAnimator::reload_end() { SetAnimatorBool(params::reload_weapon, false); }

void UnitAnimator::destroy_me() { entity().destroy(); }

// An enemy's bridge sits on a child of the unit: the whole unit goes, through its own destroy_me.
void UnitAnimator::endUnit() {
    engine::Entity* parent = entity().parent();
    // With no parent, or a parent without EnemyAI, only this entity is destroyed.
    if (EnemyAI* enemy = parent ? parent->getComponent<EnemyAI>() : nullptr)
        enemy->destroy_me();
    else
        destroy_me();
}

void UnitAnimator::Show_Hurricane_Particles() {
    // Start and stop share one message; the bool argument tells them apart.
    if (!inShowcaseScene() && is_player) toPlayerCombat(messages::Show_particles, true);
}
void UnitAnimator::Stop_Hurricane_Particles() {
    if (!inShowcaseScene() && is_player) toPlayerCombat(messages::Show_particles, false);
}
void UnitAnimator::ShowInGameGUI() {
    // Sends the same message as ShowGuiBack, but warns when no combat component takes it;
    // ShowGuiBack stays silent.
    if (!inShowcaseScene() && is_player) toPlayerCombat(messages::Show_Back_GUI);
}
void UnitAnimator::HideGui() {
    if (!inShowcaseScene() && is_player) toPlayerCombatIfPresent(messages::Hide_GUI);
}
void UnitAnimator::ShowGuiBack() {
    if (!inShowcaseScene() && is_player) toPlayerCombatIfPresent(messages::Show_Back_GUI);
}
// There is no scene test from here down to Show_Weapon, so these handlers also work in the
// showcase scene. A missing PlayerCombat is ignored.
void UnitAnimator::Show_Sword_Trail(int n) {
    if (PlayerCombat* combat = getComponent<PlayerCombat>()) combat->ShowSwordTrail(n);
}
void UnitAnimator::Draw_Sword() {
    if (PlayerCombat* combat = getComponent<PlayerCombat>()) combat->Draw_Sword();
}
void UnitAnimator::UnDraw_Sword() {
    if (PlayerCombat* combat = getComponent<PlayerCombat>()) combat->undraw();
}
void UnitAnimator::Show_Nina_Particles() {
    if (PlayerCombat* combat = getComponent<PlayerCombat>()) combat->showNinaParticles();
}
void UnitAnimator::start_Sonic_Action() { toPlayerCombatIfPresent(messages::Start_Super_Sonic_Action); }

void UnitAnimator::Show_Weapon() {
    // The receiver is the entity with the Player tag, wherever this bridge sits, and all its other
    // components get the message.
    if (engine::Entity* player = world().findWithTag(tags::Player)) sendToOthers(*player, messages::Show_Weapon);
}

void UnitAnimator::SpawnProjectile(const std::string& name) {
    if (inShowcaseScene()) return;
    engine::Entity* projectile = world().spawn(name);
    PlayerCombat* combat = getComponent<PlayerCombat>();
    if (!projectile || !combat) return;  // the copy stays where it was spawned
    if (auto* shot = projectile->getComponent<Projectile>()) {
        shot->direction = combat->currentDirection;
        // Without a weapon in use, SetDamage is not called and the projectile keeps the damage it
        // was spawned with.
        if (combat->currentWeapon) shot->SetDamage(combat->currentWeapon->damageObject);
    }
    // Direction and damage are already set by now; without a weapon bone only the move is skipped.
    if (!combat->weaponBone) return;
    // A ProjectileSpawnPos below the bone marks the exact muzzle; otherwise the bone's own
    // position is used.
    const auto* muzzle = combat->weaponBone->getComponentInChildren<ProjectileSpawnPos>();
    projectile->transform().setPosition(muzzle ? muzzle->transform().position() : combat->weaponBone->transform().position());
}

void UnitAnimator::Show_Weapon_In_Hnad() {
    // Both hand events act only while current_Controles is 2; with another value the weapon is
    // left as it is.
    if (Control_Switcher::current_Controles != 2) return;
    if (weapon_equip* equip = getComponent<weapon_equip>()) equip->Show_Weapon();
}
void UnitAnimator::Hide_Weapon_In_Hnad() {
    if (Control_Switcher::current_Controles != 2) return;
    if (weapon_equip* equip = getComponent<weapon_equip>()) equip->Hide_Weapon();
}

// The scale is set on the whole world, not just this unit, and nothing in this class restores it
// except normalize_Time, so a clip that slows time needs the second event too.
void UnitAnimator::slow_Time() { GameTimeScale::set(world(), 0.1f); }
void UnitAnimator::normalize_Time() { GameTimeScale::set(world(), 1.0f); }

void UnitAnimator::FlickerSequence(float delayBeforeStart) {
    if (!inShowcaseScene()) startSequence(flicker(delayBeforeStart));
}

// After the delay a non-player unit sends BeamOut, waits for the dissolve and ends through
// endUnit; a player blinks its renderers and then destroys its own entity.
engine::Sequence UnitAnimator::flicker(float delayBeforeStart) {
    co_await engine::wait_seconds(delayBeforeStart);
    if (!is_player) {
        entity().sendMessage(messages::BeamOut, false);
        // The unit stays until its parts have dissolved, so the fade is the last thing seen of it.
        const auto* beams = getComponent<BeamController>();
        // Without a BeamController, or with a length of 0, the unit ends with no further wait.
        if (const float fade = beams ? beams->dissolveLength() : 0; fade > 0) co_await engine::wait_seconds(fade);
        endUnit();
        co_return;
    }
    // Handles rather than raw pointers, because the loop below spans many frames and a renderer
    // may be gone by the next one.
    std::vector<engine::Ref<engine::MeshRenderer>> renderers;
    for (engine::MeshRenderer* r : entity().getComponentsInChildren<engine::MeshRenderer>(true)) renderers.emplace_back(r);
    // With nothing to blink, the entity goes at once instead of standing through the loop.
    if (renderers.empty()) {
        destroy_me();
        co_return;
    }
    for (float t = 0; t < 1;) {
        // The blink rate starts from 15 and reaches up to 35: a Coserp result of 0.25 gives 15 +
        // 20 * 0.25 = 20. Only the sign of the sine below counts, so a renderer is either on or
        // off.
        const float frequency = 15 + (35 - 15) * MathUtilities::Coserp(0, 1, t);
        const bool visible = std::sin(frequency * world().time().time()) > 0;
        for (const auto& r : renderers)
            if (r) r->setEnabled(visible);
        // Half the frame time is added, so the blinking lasts 2 s of world time: at 0.02 s a
        // frame, t grows by 0.01 and needs about 100 frames.
        t += world().time().deltaTime() * 0.5f;
        co_await engine::next_frame();
    }
    // The last blink may have left the renderers on, so they are switched off before the entity is
    // destroyed.
    for (const auto& r : renderers)
        if (r) r->setEnabled(false);
    destroy_me();
}

}  // namespace game
