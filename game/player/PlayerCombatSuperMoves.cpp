// The player's special moves, fired from their on-screen buttons: the flying kick, magic, the hurricane, the
// sword special and the super-sonic strikes; the timed super-sonic phase that offers the strikes; and the
// hooks through which the moves' clips hide and bring back the joystick and the in-game panel.
#include <algorithm>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/data/Reflect.h"
#include "engine/ui/Widgets.h"
#include "engine/world/World.h"
#include "game/core/Names.h"
#include "game/enemies/EnemyAI.h"
#include "game/player/PlayerCombat.h"

namespace game {

namespace {

// What a special move does besides its attack. Every one of them plays as a punch (state PUNCH, input
// PUNCH), so each ends with the punch's scheduled Ready.
struct SpecialMoveSteps {
    INPUTACTION input;
    const char* what;                    // for the log
    int extraCombo = -1;                 // its record in ExtraCombos; -1: one of SuperSonicAttacks at random
    bool sendsEveryoneIn = false;        // the tutorial freeze ends and every enemy engages
    bool freezesEngaging = false;        // the engaging enemies stand still
    bool hidesPanel = false;             // the in-game panel goes for the move
    bool hidesJoystick = false;
    bool untouchable = false;            // until a clip's Show_Back_GUI
    bool roots = false;                  // the joystick stops steering
    std::optional<float> hitZRange = std::nullopt;  // the move's hit depth
    const engine::Name* cooldown = nullptr;  // the interface's cooldown of the move's button
};

const SpecialMoveSteps specialMoves[] = {
    {.input = INPUTACTION::FLYINGKICK, .what = "flying kick", .extraCombo = 2},
    {.input = INPUTACTION::MAGIC,
     .what = "magic",
     .extraCombo = 1,
     .freezesEngaging = true,
     .hidesJoystick = true,
     .untouchable = true},
    {.input = INPUTACTION::HURRICANE,
     .what = "hurricane",
     .extraCombo = 0,
     .sendsEveryoneIn = true,
     .hidesPanel = true,
     .hidesJoystick = true,
     .untouchable = true,
     .roots = true,
     .hitZRange = 2.5f,
     .cooldown = &messages::Refresh_Hurricane},
    {.input = INPUTACTION::SWORDACTION,
     .what = "sword special",
     .extraCombo = 3,
     .sendsEveryoneIn = true,
     .hidesPanel = true,
     .hidesJoystick = true,
     .untouchable = true,
     .roots = true,
     .hitZRange = 5.0f,
     .cooldown = &messages::Refresh_Sword},
    {.input = INPUTACTION::SUPERSONICATTACK, .what = "super-sonic attack", .hitZRange = 2.0f},
};

const SpecialMoveSteps* stepsOf(INPUTACTION action) {
    const auto* it = std::find_if(std::begin(specialMoves), std::end(specialMoves),
                                  [action](const SpecialMoveSteps& m) { return m.input == action; });
    return it == std::end(specialMoves) ? nullptr : it;
}

engine::Image* imageOf(const engine::Ref<engine::Entity>& e) { return e ? e->getComponent<engine::Image>() : nullptr; }

}  // namespace

void PlayerCombat::reflectSpecials(engine::TypeBuilder<PlayerCombat>& t) {
    t.field("ExtraCombos", &PlayerCombat::ExtraCombos)
        .field("SuperSonicAttacks", &PlayerCombat::SuperSonicAttacks)
        .field("superSonicTimer", &PlayerCombat::superSonicTimer, engine::atLeast(0.0))
        .field("superSonicStartTimer", &PlayerCombat::superSonicStartTimer)
        .field("super_Sonic_Time", &PlayerCombat::super_Sonic_Time)
        .field("can_Count_SuperSonicTime", &PlayerCombat::can_Count_SuperSonicTime)
        .field("done_SuperSonic_Once", &PlayerCombat::done_SuperSonic_Once)
        .method("Hide_Joy_pad", &PlayerCombat::Hide_Joy_pad)
        .method("Hide_GUI", &PlayerCombat::Hide_GUI)
        .method("Show_Back_GUI", &PlayerCombat::Show_Back_GUI)
        .method("Show_particles", &PlayerCombat::Show_particles)
        .method("Start_Super_Sonic_Action", &PlayerCombat::Start_Super_Sonic_Action);
}

// ---- the moves ----

void PlayerCombat::SpecialMove(INPUTACTION action) {
    const SpecialMoveSteps* move = stepsOf(action);
    const UNITSTATE s = state();
    if (!move || s == UNITSTATE::PUNCH || s == UNITSTATE::KICK || !isGrounded) return;
    DamageObject* record = specialRecord(action, move->extraCombo);
    if (!record) return;

    // The attack comes first, so that the trace tells the move before the tactics it hands out.
    doAttack(*record, UNITSTATE::PUNCH, INPUTACTION::PUNCH, action);
    if (move->sendsEveryoneIn) TUT_StandStill = false;
    if (move->sendsEveryoneIn || move->freezesEngaging)
        for (engine::Entity* e : world().findAllWithTag(tags::Enemy))
            if (auto* ai = e->getComponent<EnemyAI>()) {
                if (move->sendsEveryoneIn) ai->SetEnemyTactic(ENEMYTACTIC::ENGAGE);
                else if (ai->enemyTactic == ENEMYTACTIC::ENGAGE) ai->SetEnemyTactic(ENEMYTACTIC::STANDSTILL);
            }
    // The joystick first: the panel takes the stick's entity off screen, where it is not found.
    if (move->hidesJoystick) Hide_Joy_pad();
    if (move->hidesPanel) sendToInterface(messages::DeactiveIngamePanel);
    if (move->untouchable) can_not_get_hit = true;
    if (move->roots) stop_Moving = true;
    if (move->hitZRange) setSpecialHitZRange(*move->hitZRange);
    if (move->cooldown) sendToInterface(*move->cooldown);
}

DamageObject* PlayerCombat::specialRecord(INPUTACTION action, int extraCombo) {
    const bool superSonic = extraCombo < 0;
    DamageObject* record = nullptr;
    if (superSonic && !SuperSonicAttacks.empty())
        record = playable(SuperSonicAttacks, engine::Random::range(0, static_cast<int>(SuperSonicAttacks.size())));
    else if (!superSonic)
        record = playable(ExtraCombos, extraCombo);
    if (record) return record;
    // Content that leaves a move out, or gives it no trigger, costs the move and nothing else.
    if (std::find(loggedMissingSpecials_.begin(), loggedMissingSpecials_.end(), action) == loggedMissingSpecials_.end()) {
        loggedMissingSpecials_.push_back(action);
        const SpecialMoveSteps& move = *stepsOf(action);
        const std::string records = superSonic ? "SuperSonicAttacks" : "ExtraCombos[" + std::to_string(extraCombo) + "]";
        engine::log::warning("no playable " + records + " for the " + move.what + " on " + entity().name());
    }
    return nullptr;
}

void PlayerCombat::setSpecialHitZRange(float range) {
    if (!ownHitZRange_) ownHitZRange_ = hitZRange;
    hitZRange = range;
}

void PlayerCombat::restoreHitZRange() {
    if (!ownHitZRange_) return;
    hitZRange = *ownHitZRange_;
    ownHitZRange_.reset();
}

void PlayerCombat::sendToInterface(engine::Name message) {
    if (engine::Entity* gui = world().findWithTag(tags::Ingamegui)) gui->sendMessage(message);
}

// ---- the super-sonic phase ----

void PlayerCombat::Start_Super_Sonic_Action() {
    Hide_Joy_pad();
    sendToInterface(messages::EnableSuperSonicBtn);
    done_SuperSonic_Once = false;
    super_Sonic_Time = true;
    can_Count_SuperSonicTime = true;
    superSonicStartTimer = superSonicTimer;
    stop_Moving = true;
}

void PlayerCombat::superSonicCountdown() {
    if (!super_Sonic_Time) return;
    // Scaled frame time: slow motion stretches the phase.
    if (superSonicStartTimer >= 0 && can_Count_SuperSonicTime) {
        superSonicStartTimer -= world().time().deltaTime();
    } else if (superSonicStartTimer <= 0 && !done_SuperSonic_Once) {
        stop_Moving = false;
        sendToInterface(messages::DisableSuperSonicBtn);
        sendToInterface(messages::setActiveIngamePanel);
        Show_JoyPad();
        can_Count_SuperSonicTime = false;
        done_SuperSonic_Once = true;
        superSonicStartTimer = 0;
        restoreHitZRange();
    }
}

// ---- interface hooks ----

// The joystick comes back as the content drew it (a faint stick whose knob lets touches through), not
// opaque: hiding keeps each image's own alpha and touchability.
void PlayerCombat::Hide_Joy_pad() {
    // The touch controls are the level's interface service's, on screen only once the level has shown
    // them: what was not there when the player was made is looked for now.
    if (!joy_Pad) joy_Pad = world().findWithTag(tags::JoyScript);
    if (!handle) handle = world().findWithTag(tags::handle);
    engine::Image* images[] = {imageOf(joy_Pad), imageOf(handle)};
    if (!hiddenJoystick_) {
        hiddenJoystick_.emplace();
        for (std::size_t i = 0; i < 2; ++i)
            (*hiddenJoystick_)[i] = images[i] ? JoystickLook{images[i]->color.a, images[i]->raycastTarget} : JoystickLook{1, true};
    }
    for (engine::Image* image : images)
        if (image) {
            image->color.a = 0;
            image->raycastTarget = false;
        }
}

void PlayerCombat::Show_JoyPad() {
    stop_Moving = false;
    if (!hiddenJoystick_) return;
    engine::Image* images[] = {imageOf(joy_Pad), imageOf(handle)};
    for (std::size_t i = 0; i < 2; ++i)
        if (images[i]) {
            images[i]->color.a = (*hiddenJoystick_)[i].alpha;
            images[i]->raycastTarget = (*hiddenJoystick_)[i].touchable;
        }
    hiddenJoystick_.reset();
}

void PlayerCombat::Hide_GUI() {
    Hide_Joy_pad();
    sendToInterface(messages::DeactiveIngamePanel);
}

void PlayerCombat::Show_Back_GUI() {
    can_not_get_hit = false;
    deactivateTrail();
    sendToInterface(messages::setActiveIngamePanel);
    Show_JoyPad();
    restoreHitZRange();
}

void PlayerCombat::Show_particles(bool show) {
    if (show) {
        if (Trail) Trail->setActive(true);
        return;
    }
    deactivateTrail();
    Show_Back_GUI();
}

}  // namespace game
