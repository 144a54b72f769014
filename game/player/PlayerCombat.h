#pragma once
// The player's combat component: combat input becomes attacks and combo chains, the animation's impact
// frame runs the hit test, and enemy blows arrive through Hit as blocks, hit reactions, knockdowns or
// death. Split by concern into PlayerCombat.cpp (start-up, frame and physics work),
// PlayerCombatAttack.cpp (dispatch, chains, hit tests), PlayerCombatDamage.cpp (taking hits, knockdown,
// death and the lost level), PlayerCombatWeapon.cpp (picking up, swinging and breaking weapons) and
// PlayerCombatSuperMoves.cpp (the special moves, the super-sonic phase and the interface hooks they use).
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/math/Vec.h"
#include "engine/object/Component.h"
#include "engine/object/Layers.h"
#include "engine/sequence/Sequence.h"
#include "game/core/DamageObject.h"
#include "game/core/UnitTypes.h"
#include "game/player/Weapon.h"

namespace engine {
class Collider;
class Entity;
class Rigidbody;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class GameManager;
class IngameGui;
class InputManager;
class UnitAnimator;
class UnitState;

class PlayerCombat : public engine::Component, public IDamagable<DamageObject> {
public:
    // ---- attacks and combos ----
    std::vector<DamageObject> PunchCombo, KickCombo, SwordCombo, SwordAttack;
    DamageObject JumpKickData, GroundPunchData, GroundKickData;
    int attackNum = -1;
    // The record of the last move started: one of the records above, which live as long as this component.
    DamageObject* lastAttack = nullptr;
    float lastAttackTime = 0;
    INPUTACTION lastAttackInput = INPUTACTION::NONE;
    DIRECTION lastAttackDirection = static_cast<DIRECTION>(0);
    bool continuePunchCombo = false, continueKickCombo = false, continueSwordCombo = false;
    bool comboContinueOnHit = true;
    bool resetComboChainOnChangeCombo = false;
    bool targetHit = false;
    float hitZRange = 2;
    float GroundAttackDistance = 1.5f;
    int EnemyLayer = -1, DestroyableObjectLayer = -1, EnvironmentLayer = -1;
    engine::LayerMask HitLayerMask;
    bool isGrounded = false;
    DIRECTION currentDirection = static_cast<DIRECTION>(0);
    engine::Vec3 fixedVelocity;
    bool updateVelocity = false;
    bool stop_Hitting = false;
    bool isDead = false;
    std::vector<UNITSTATE> AttackStates = {UNITSTATE::IDLE, UNITSTATE::WALK, UNITSTATE::JUMPING,
                                           UNITSTATE::PUNCH, UNITSTATE::KICK, UNITSTATE::DEFEND};
    engine::Ref<UnitAnimator> animator;
    engine::Ref<UnitState> playerState;
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<InputManager> inputManager;
    engine::Ref<engine::Entity> Player_Animator;
    engine::Ref<engine::Animator> m_Animator;
    engine::Ref<engine::Entity> Trail;
    engine::Ref<engine::Entity> joy_Pad, handle;
    engine::Ref<GameManager> game_manager_script;  // on the entity tagged "Ingamegui"
    engine::Ref<IngameGui> ingamegui_script;       // the same entity's interface
    engine::Ref<engine::Entity> enemy;
    bool TUT_StandStill = false;

    // ---- taking hits ----
    std::vector<UNITSTATE> HitableStates = {UNITSTATE::DEFEND, UNITSTATE::HIT,   UNITSTATE::IDLE,
                                            UNITSTATE::LAND,   UNITSTATE::PUNCH, UNITSTATE::KICK,
                                            UNITSTATE::THROW,  UNITSTATE::WALK,  UNITSTATE::GROUNDKICK,
                                            UNITSTATE::GROUNDPUNCH};
    std::vector<UNITSTATE> DefendStates = {UNITSTATE::IDLE, UNITSTATE::DEFEND, UNITSTATE::WALK};
    bool invulnerableDuringJump = false;
    bool blockAttacksFromBehind = false;
    bool can_not_get_hit = false;
    float hitRecoveryTime = 0.4f;
    float hitThreshold = 0.2f;
    float hitKnockBackForce = 1.5f;
    int knockdownHitCount = 3;
    int hitKnockDownResetTime = 2;
    int hitKnockDownCount = 0;
    float LastHitTime = 0;
    float KnockbackForce = 4;
    float KnockdownUpForce = 5;
    float KnockdownTimeout = 0;
    float KnockdownStandUpTime = 0.8f;
    std::string knockdownVoiceSFX, hitVoiceSFX, DeathVoiceSFX, defenceHitSFX;

    // ---- special moves ----
    std::vector<DamageObject> ExtraCombos;  // [0] hurricane, [1] magic, [2] flying kick, [3] sword special
    std::vector<DamageObject> SuperSonicAttacks;
    float superSonicTimer = 3;
    float superSonicStartTimer = 0;
    bool super_Sonic_Time = false;
    bool can_Count_SuperSonicTime = true;
    bool done_SuperSonic_Once = false;

    // While set the joystick does not steer (attacks that root the player set it).
    static bool stop_Moving;
    // Set while a picked-up item is in the hand.
    static bool pickedUpItemInHand;

    // ---- weapons ----
    engine::Ref<engine::Entity> weaponBone;   // where a carried weapon is held
    engine::Ref<engine::Entity> itemInRange;  // the pickup in reach
    std::optional<Weapon> currentWeapon;

    // ---- attacks (PlayerCombatAttack.cpp) ----
    void CombatInputEvent(INPUTACTION action);
    void MovementInputEvent(engine::Vec2 v);
    // `tracedAs` names the action that asked for the move in the trace when it is not `inputAction`.
    void doAttack(DamageObject& d, UNITSTATE state, INPUTACTION inputAction, INPUTACTION tracedAs = INPUTACTION::NONE);
    void Ready();
    void CheckForHit();
    bool NearbyEnemyDown();
    bool isFacingTarget(const engine::Entity& g) const;
    void TurnToDir(DIRECTION d);
    void SetVelocity(engine::Vec3 v);
    engine::Sequence JumpKickInProgress();

    // ---- weapons (PlayerCombatWeapon.cpp) ----
    void ItemInRange(engine::Entity* item);
    void ItemOutOfRange(engine::Entity* item);
    void interactWithItem();
    void pickupItem();
    void equipWeapon(const Weapon& weapon);
    void useCurrentWeapon();
    void destroyCurrentWeapon(float delay);
    Weapon* GetCurrentWeapon();
    // Weapons are given by their pickups; the player has none to give.
    void GiveWeaponToPlayer(engine::Entity*) {}

    // ---- taking hits (PlayerCombatDamage.cpp) ----
    void Hit(const DamageObject& d) override;
    void Defend(bool defend);
    void Defend(const DamageObject& d);
    void UpdateHitCounter();
    bool IsGrounded();
    engine::Sequence KnockDownSequence(engine::Ref<engine::Entity> inflictor);
    void Death();
    void levelfail();
    void make_game_fail();
    void Show_Level_Fail_Panel();
    void Give_Paid_Life();
    engine::Sequence GiveNewPaidLife();
    void ReStartLevel();
    void Decide_Player_Behaviour();

    // ---- special moves and interface hooks (PlayerCombatSuperMoves.cpp) ----
    void SpecialMove(INPUTACTION action);
    void Start_Super_Sonic_Action();
    void Hide_Joy_pad();
    void Show_JoyPad();
    void Hide_GUI();
    void Show_Back_GUI();
    void Show_particles(bool show);
    // Hooks of the sword, magic and trail effects: accepted, with no effect on play.
    void Prespawn_Magic() {}
    void Draw_Magic() {}
    void Set_Trail_off() {}
    void ShowSwordTrail(int) {}
    void Disable_Trails() {}
    void Draw_Sword() {}
    void Undraw_Sword() {}
    void undraw() {}
    void showNinaParticles() {}

    UNITSTATE state() const;
    void setState(UNITSTATE s);

    void onCreate() override;
    void onActivate() override;
    void onDeactivate() override;
    void onStart() override;
    void onFrame() override;
    void onPhysicsStep() override;
    static void reflect(engine::TypeBuilder<PlayerCombat>& t);

private:
    // Rule N: the chain's next index, or 0 once the last move's window has closed.
    void advanceChain(const std::vector<DamageObject>& chain, bool continueFlag);
    // The buffered press of a chain becomes its next move when the running one ends.
    void continueChain(std::vector<DamageObject>& chain, UNITSTATE state, INPUTACTION input);
    // The chain's entry at `index` when it exists and has a trigger.
    static DamageObject* playable(std::vector<DamageObject>& chain, int index);
    void startChainMove(std::vector<DamageObject>& chain, bool continueFlag, UNITSTATE state, INPUTACTION input);
    void JumpKick();
    void SwordPress();
    void deactivateTrail();
    void playAtChest(const std::string& sound);
    void traceHit(const DamageObject& d, std::string_view result);
    // Counts the steps of one knockdown phase; false once the phase has run too long to wait on.
    bool phaseGoesOn(int& steps, std::string_view phase);
    bool inStates(const std::vector<UNITSTATE>& states) const;
    // The first step of every frame: the super-sonic phase's countdown, and its end.
    void superSonicCountdown();
    // The special move's record (ExtraCombos[extraCombo], or a random one of SuperSonicAttacks for -1), or
    // none (logged once a move) when the content has no playable one.
    DamageObject* specialRecord(INPUTACTION action, int extraCombo);
    // The hit depth a special move set lasts as long as the move; then the player's own comes back.
    void setSpecialHitZRange(float range);
    void restoreHitZRange();
    void sendToInterface(engine::Name message);
    static void reflectSpecials(engine::TypeBuilder<PlayerCombat>& t);
    engine::Sequence restartLevel();
    engine::Sequence breakCurrentWeapon(float delay);
    // The swing's hit test found a target.
    void weaponHitSomething();
    engine::Sequence loseLevelLater();
    bool loggedEmptySwordAttack_ = false;
    std::vector<INPUTACTION> loggedMissingSpecials_;
    std::optional<float> ownHitZRange_;  // while a special move's hit depth is in force
    // The joystick's images as the content drew them, kept while a special move hides them.
    struct JoystickLook {
        float alpha;
        bool touchable;
    };
    std::optional<std::array<JoystickLook, 2>> hiddenJoystick_;
    std::vector<engine::Collider*> spareHitShapes_;  // lent to each hit test, so a steady fight asks no heap
};

}  // namespace game
