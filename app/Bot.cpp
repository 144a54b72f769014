#include "app/Bot.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <string>
#include <string_view>

#include "engine/core/Name.h"
#include "engine/input/KeyCode.h"
#include "engine/object/Entity.h"
#include "engine/ui/UISystem.h"
#include "engine/world/World.h"
#include "game/core/HealthSystem.h"
#include "game/core/UnitState.h"
#include "game/enemies/EnemyAI.h"
#include "game/enemies/GameManager.h"
#include "game/player/PlayerMovement.h"

namespace app {

namespace {

using game::UNITSTATE;

// The joypad as content/assets/InputBindings.json and the level's input manager read it.
const engine::Name stickLeftRight("Joypad Left-Right");
const engine::Name stickUpDown("Joypad Up-Down");
const engine::KeyCode jumpButton = *engine::joystickButton(0);
const engine::KeyCode defendButton = *engine::joystickButton(1);
const engine::KeyCode punchButton = *engine::joystickButton(2);
const engine::KeyCode kickButton = *engine::joystickButton(3);

// How close things are, as a player judges it by eye (world units; x across the screen, z in depth).
constexpr float reachAcross = 1.1f;     // a punch or kick lands on a unit this far in front
constexpr float laneTolerance = 0.25f;  // depths this close are one lane
constexpr float standOff = 0.85f;       // where the bot stands in front of its target
constexpr float threatAcross = 2.2f;    // an attack started this close may land
constexpr float threatDepth = 0.7f;
constexpr float crowdRadius = 1.8f;
constexpr int crowdSize = 3;
constexpr double pressInterval = 0.15;         // one press per move: the combat keeps one follow-up
constexpr std::uint64_t jumpKickDelayFrames = 6;  // off the ground before the kick
constexpr std::uint64_t jumpGiveUpFrames = 40;
constexpr std::uint64_t leaveAfterEndFrames = 120;  // long enough to see how the level ended
constexpr std::string_view startButton = "start_btn";

// The states in which the player cannot act: it waits them out.
constexpr UNITSTATE helpless[] = {UNITSTATE::HIT,  UNITSTATE::KNOCKDOWN, UNITSTATE::KNOCKDOWNGROUNDED,
                                  UNITSTATE::DEATH, UNITSTATE::STANDUP,  UNITSTATE::GROUNDHIT};

bool isOneOf(UNITSTATE s, std::initializer_list<UNITSTATE> states) {
    for (UNITSTATE t : states)
        if (s == t) return true;
    return false;
}

float sign(float v) { return v > 0 ? 1.0f : v < 0 ? -1.0f : 0.0f; }

// The player's front along world x: +1 or -1 (a point in front is at x + front * distance).
float frontOf(const engine::Entity& player) {
    const auto* movement = player.getComponent<game::PlayerMovement>();
    return movement ? static_cast<float>(static_cast<int>(movement->currentDirection)) : -1.0f;
}

// The stick that moves or turns the player towards world offset (dx, dz): the stick's x drives world -x
// and its y drives world -z.
engine::Vec2 stickTowards(float dx, float dz) { return {-sign(dx), -sign(dz)}; }

bool fighting(const game::EnemyAI& enemy) {
    const auto* health = enemy.entity().getComponent<game::HealthSystem>();
    return !enemy.isDead && (!health || health->CurrentHp > 0);
}

}  // namespace

void Bot::tap(engine::Input& input, engine::KeyCode button) {
    input.pressKey(button);
    tapped_.push_back(button);
}

void Bot::steer(engine::Input& input, engine::Vec2 stick) {
    input.setAxis(stickLeftRight, stick.x);
    input.setAxis(stickUpDown, stick.y);
}

void Bot::feed(engine::Input& input, std::uint64_t frameIndex) {
    frame_ = frameIndex;
    for (engine::KeyCode button : tapped_) input.releaseKey(button);
    tapped_.clear();
    // A level opens on its start panel, in every run a person plays: the bot starts it when it shows,
    // however the run got there.
    if (engine::UISystem::of(world_).shows(startButton)) input.requestClick(std::string(startButton));

    if (const auto* manager = world_.findComponent<game::GameManager>(); manager && manager->outcome()) {
        if (!endedAtFrame_) endedAtFrame_ = frameIndex;
        steer(input, {});
        input.releaseKey(defendButton);
        // The level is over and the bot has nothing left to play.
        if (atTheEnd_ == AtTheEnd::Quit && frameIndex >= *endedAtFrame_ + leaveAfterEndFrames) input.requestQuit();
        return;
    }
    endedAtFrame_.reset();
    engine::Entity* player = world_.findWithTag(engine::Name("Player"));
    if (!player) return;
    std::vector<game::EnemyAI*> enemies;
    for (engine::Entity* e : world_.findAllWithTag(engine::Name("Enemy")))
        if (auto* ai = e->getComponent<game::EnemyAI>(); ai && fighting(*ai)) enemies.push_back(ai);
    play(input, *player, enemies);
}

void Bot::play(engine::Input& input, engine::Entity& player, const std::vector<game::EnemyAI*>& enemies) {
    const auto* unitState = player.getComponent<game::UnitState>();
    const UNITSTATE state = unitState ? unitState->currentState() : UNITSTATE::IDLE;
    steer(input, {});
    if (std::find(std::begin(helpless), std::end(helpless), state) != std::end(helpless)) {
        input.releaseKey(defendButton);
        return;
    }

    const engine::Vec3 at = player.transform().position();
    const float front = frontOf(player);
    auto offset = [&](const game::EnemyAI& e) {
        const engine::Vec3 p = e.entity().transform().position();
        return engine::Vec2{p.x - at.x, p.z - at.z};
    };

    // A jump-kick: the kick goes in once the player is in the air.
    if (jumpedAtFrame_) {
        if (state == UNITSTATE::JUMPING && frame_ >= *jumpedAtFrame_ + jumpKickDelayFrames) {
            tap(input, kickButton);
            jumpedAtFrame_.reset();
        } else if (frame_ >= *jumpedAtFrame_ + jumpGiveUpFrames) {
            jumpedAtFrame_.reset();
        }
        return;
    }

    // An enemy starting an attack close by: face it and hold the guard until its attack is over.
    for (const game::EnemyAI* e : enemies) {
        const engine::Vec2 d = offset(*e);
        if (e->enemyState != UNITSTATE::ATTACK || std::abs(d.x) > threatAcross || std::abs(d.y) > threatDepth) continue;
        if (d.x * front < 0) {
            input.releaseKey(defendButton);
            steer(input, {-sign(d.x), 0});
            return;
        }
        input.pressKey(defendButton);
        return;
    }
    input.releaseKey(defendButton);
    if (state == UNITSTATE::DEFEND) return;  // the guard comes down first

    int around = 0;
    for (const game::EnemyAI* e : enemies)
        if (const engine::Vec2 d = offset(*e); std::hypot(d.x, d.y) < crowdRadius) ++around;
    if (around >= crowdSize && isOneOf(state, {UNITSTATE::IDLE, UNITSTATE::WALK})) {
        tap(input, jumpButton);
        jumpedAtFrame_ = frame_;
        return;
    }

    // One lying in front takes a punch on the ground.
    for (const game::EnemyAI* e : enemies) {
        const engine::Vec2 d = offset(*e);
        if (e->enemyState == UNITSTATE::KNOCKDOWNGROUNDED && d.x * front > 0 && std::abs(d.x) <= reachAcross &&
            std::abs(d.y) <= laneTolerance && attackIfInReach(input, player, *e))
            return;
    }

    // The nearest enemy that comes to fight, or else the nearest one.
    const game::EnemyAI* target = nullptr;
    float best = std::numeric_limits<float>::max();
    for (bool engagingOnly : {true, false}) {
        for (const game::EnemyAI* e : enemies) {
            if (engagingOnly && e->enemyTactic != game::ENEMYTACTIC::ENGAGE) continue;
            if (e->enemyState == UNITSTATE::KNOCKDOWNGROUNDED) continue;
            const engine::Vec2 d = offset(*e);
            if (const float distance = std::hypot(d.x, d.y); distance < best) {
                best = distance;
                target = e;
            }
        }
        if (target) break;
    }
    if (!target) return;
    if (attackIfInReach(input, player, *target)) return;
    if (!isOneOf(state, {UNITSTATE::IDLE, UNITSTATE::WALK})) return;

    // Into the target's lane, on the side the player is already on.
    const engine::Vec2 d = offset(*target);
    const float side = d.x >= 0 ? 1.0f : -1.0f;
    const float toSpotX = d.x - side * standOff;
    engine::Vec2 stick = stickTowards(std::abs(toSpotX) > 0.1f ? toSpotX : 0, std::abs(d.y) > laneTolerance / 2 ? d.y : 0);
    // Standing in place but facing away: a touch of the stick turns the player round.
    if (stick == engine::Vec2{} && d.x * front < 0) stick.x = -side;
    steer(input, stick);
}

bool Bot::attackIfInReach(engine::Input& input, engine::Entity& player, const game::EnemyAI& target) {
    const engine::Vec3 at = player.transform().position();
    const engine::Vec3 p = target.entity().transform().position();
    const float dx = p.x - at.x, dz = p.z - at.z;
    if (std::abs(dx) > reachAcross || std::abs(dz) > laneTolerance || dx * frontOf(player) <= 0) return false;

    const auto* unitState = player.getComponent<game::UnitState>();
    const UNITSTATE state = unitState ? unitState->currentState() : UNITSTATE::IDLE;
    const double now = world_.time().timeAsDouble();
    if (now < lastAttackPress_ + pressInterval) return true;
    // A press while a move plays carries the chain on; a press from standing starts the next chain.
    if (state == UNITSTATE::PUNCH || state == UNITSTATE::KICK) {
        tap(input, state == UNITSTATE::PUNCH ? punchButton : kickButton);
    } else if (isOneOf(state, {UNITSTATE::IDLE, UNITSTATE::WALK})) {
        const bool groundPunch = target.enemyState == UNITSTATE::KNOCKDOWNGROUNDED;
        tap(input, groundPunch || chainsStarted_ % 2 == 0 ? punchButton : kickButton);
        if (!groundPunch) ++chainsStarted_;
    } else {
        return true;
    }
    lastAttackPress_ = now;
    return true;
}

}  // namespace app
