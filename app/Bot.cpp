#include "app/Bot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "app/PropSteering.h"
#include "engine/core/Name.h"
#include "engine/input/KeyCode.h"
#include "engine/object/Entity.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UISystem.h"
#include "engine/world/World.h"
#include "game/core/HealthSystem.h"
#include "game/core/UnitState.h"
#include "game/enemies/EnemyAI.h"
#include "game/enemies/GameManager.h"
#include "game/player/HealthPickup.h"
#include "game/player/PlayerCombat.h"
#include "game/input/UIButton.h"
#include "game/player/PlayerMovement.h"
#include "game/player/WeaponPickup.h"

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
// An enemy's blow sweeps a wide band in depth: one started this close lands unless it is blocked.
constexpr float threatAcross = 2.2f;
constexpr float threatDepth = 1.9f;
constexpr float waitAcross = 3.5f;    // an attack this close ahead is waited out rather than walked into
constexpr float pincerAcross = 2.3f;  // enemies this close on both sides have the player between them
constexpr float pincerStep = 2.0f;    // how far along depth the bot steps out of a pincer
constexpr float bodyClearance = 0.4f;  // the player's radius and a little: how far it keeps off other bodies
constexpr float crowdRadius = 1.8f;
constexpr int crowdSize = 3;
constexpr double pressInterval = 0.15;         // one press per move: the combat keeps one follow-up
constexpr double blowLandsWithin = 0.55;       // the slowest blow seen lands this long after it starts
constexpr std::uint64_t jumpKickDelayFrames = 6;  // off the ground before the kick
constexpr std::uint64_t jumpGiveUpFrames = 40;
constexpr std::uint64_t pincerStepFrames = 50;    // the most a step out of a pincer takes
constexpr std::uint64_t pincerRestFrames = 180;   // from one step out of a pincer to the next
constexpr int stuckFrames = 60;  // frames of walking without getting anywhere that mean being held up
constexpr std::uint64_t backOffFrames = 40;
constexpr float progressDistance = 0.1f;
constexpr std::uint64_t leaveAfterEndFrames = 120;  // long enough to see how the level ended
// The buttons that move a level on past its panels: the start panel, then the first-run tutorial's two.
constexpr std::array<std::string_view, 3> panelButtons{"start_btn", "tut_next_btn", "tut_done_btn"};
// Items lying about: a weapon this near the player is worth the walk when no enemy is this close, and a
// first-aid box this near once the player has lost this share of its hit points.
constexpr float weaponDetour = 4.5f;
constexpr float enemyUpon = 2.5f;
constexpr float healthDetour = 10.0f;
constexpr float hurtShare = 0.4f;
constexpr float itemReach = 0.6f;  // stood this close, a weapon is in reach of the punch that picks it up
constexpr float itemAim = 0.2f;    // how closely it walks onto an item, across and in depth
// Nothing changed for this long (no hp lost on either side, nobody moved further than a small step) is a
// standstill that the bot's usual play will not get out of.
constexpr double standstillSeconds = 3.0;
constexpr float standstillStep = 0.2f;

// The special moves' buttons, the strongest first, and where the enemies must stand for the move to hit
// them, as the bot judges it by eye: from `from` to `to` in front of the player (on both sides for a move
// that sweeps round it) and this close in depth; at least `enemies` of them. The sweeps send every enemy in
// and magic is worth its stillness only against several, so those wait for a crowd in reach.
struct SpecialButton {
    std::string_view button;
    float from, to, depth;
    bool bothSides;
    int enemies;
};
constexpr SpecialButton specialButtons[] = {
    {"super_sonic_btn", 0, 1.7f, 0.9f, false, 1},  {"sword_special_btn", 0, 2.6f, 2.3f, false, 2},
    {"hurricane_btn", 0, 1.2f, 1.15f, true, 2},    {"magic_btn", 0, 2.5f, 0.9f, false, 2},
};
constexpr int fingerId = 9;  // the bot's finger on the touch screen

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

// Where an enemy stands from the player at `here`, on the floor: (x, z).
engine::Vec2 offsetFrom(engine::Vec2 here, const game::EnemyAI& enemy) {
    const engine::Vec3 p = enemy.entity().transform().position();
    return engine::Vec2{p.x, p.z} - here;
}

// An enemy's blow that has started, aimed this way, and lands on a player `d` away unless blocked.
bool threatens(const game::EnemyAI& enemy, engine::Vec2 d, float across) {
    return enemy.enemyState == UNITSTATE::ATTACK && game::facingSign(enemy.currentDirection) * d.x < 0 &&
           std::abs(d.x) <= across && std::abs(d.y) <= threatDepth;
}

// Down, or on the way down: no threat for now.
bool lying(const game::EnemyAI& enemy) {
    return isOneOf(enemy.enemyState, {UNITSTATE::KNOCKDOWN, UNITSTATE::KNOCKDOWNGROUNDED});
}

// The footprints of `props` and of every enemy's body but one.
std::vector<engine::Rect> withEnemies(std::vector<engine::Rect> props, const std::vector<game::EnemyAI*>& enemies,
                                      const game::EnemyAI* except) {
    for (const game::EnemyAI* e : enemies)
        if (const auto* body = e->entity().getComponent<engine::Collider>(); e != except && body)
            props.push_back(PropSteering::footprintOf(body->bounds()));
    return props;
}

// Where to stand to hit a target, and what is in the way of going there.
struct Approach {
    static constexpr int clear = 0, exposed = 1, filled = 2;  // drawbacks, the least first

    const game::EnemyAI* target;
    engine::Vec2 spot;
    PropSteering bodies;  // the props and the other enemies
    int drawback;         // exposed: another enemy would stand at the player's back there
};

// In the target's lane, on the side of it where no body fills the spot and no other enemy would stand at
// the player's back; the side the player is on when both are alike.
Approach approachTo(const game::EnemyAI& target, engine::Vec2 here, const std::vector<game::EnemyAI*>& enemies,
                    const std::vector<engine::Rect>& props, bool farSideOnly) {
    const engine::Vec2 targetAt = here + offsetFrom(here, target);
    PropSteering bodies(withEnemies(props, enemies, &target), bodyClearance);
    auto drawback = [&](engine::Vec2 spot) {
        if (bodies.blocked(spot)) return Approach::filled;
        const float back = sign(spot.x - targetAt.x);
        for (const game::EnemyAI* e : enemies) {
            const engine::Vec2 b = offsetFrom(spot, *e);
            const bool close = std::abs(b.x) <= pincerAcross && std::abs(b.y) <= threatDepth;
            if (e != &target && !lying(*e) && b.x * back > 0 && close) return Approach::exposed;
        }
        return Approach::clear;
    };
    const float side = targetAt.x >= here.x ? 1.0f : -1.0f;
    const engine::Vec2 nearSide = targetAt - engine::Vec2{side * standOff, 0};
    const engine::Vec2 farSide = targetAt + engine::Vec2{side * standOff, 0};
    const int nearDrawback = drawback(nearSide), farDrawback = drawback(farSide);
    if (farSideOnly || farDrawback < nearDrawback) return {&target, farSide, std::move(bodies), farDrawback};
    return {&target, nearSide, std::move(bodies), nearDrawback};
}

// The way in depth, `preferred` first, with room for a step out of the lane.
std::optional<float> depthWithRoom(const PropSteering& props, engine::Vec2 here, float preferred) {
    for (float depth : {preferred, -preferred})
        if (!props.blocked(here + engine::Vec2{0, depth * pincerStep})) return depth;
    return std::nullopt;
}

// The stick that walks along depth, round the props in the way.
engine::Vec2 stickAlongDepth(const PropSteering& props, engine::Vec2 here, float depth) {
    const engine::Vec2 way = props.roundProps(here, {0, depth}, here);
    return stickTowards(way.x, way.y);
}

// Away in depth from where the enemies close by stand on average.
float awayInDepth(engine::Vec2 here, const std::vector<game::EnemyAI*>& enemies) {
    float depthSum = 0;
    int close = 0;
    for (const game::EnemyAI* e : enemies) {
        const engine::Vec2 d = offsetFrom(here, *e);
        if (lying(*e) || std::abs(d.x) > pincerAcross || std::abs(d.y) > threatDepth) continue;
        depthSum += d.y;
        ++close;
    }
    return close > 0 && depthSum / static_cast<float>(close) > 0 ? -1.0f : 1.0f;
}

int hpOf(const engine::Entity& unit) {
    const auto* health = unit.getComponent<game::HealthSystem>();
    return health ? health->CurrentHp : 0;
}

// A weapon shows in the player's hand while it carries one.
bool carrying(const engine::Entity& player) {
    const auto* combat = player.getComponent<game::PlayerCombat>();
    return combat && combat->currentWeapon;
}

bool hurt(const engine::Entity& unit) {
    const auto* health = unit.getComponent<game::HealthSystem>();
    return health && static_cast<float>(health->CurrentHp) < (1 - hurtShare) * static_cast<float>(health->MaxHp);
}

// The nearest of the items of type T lying within `detour` of `here`, on the floor.
template <class T>
std::optional<engine::Vec2> nearestItem(const engine::World& world, engine::Vec2 here, float detour) {
    std::optional<engine::Vec2> nearest;
    float nearestDistance = detour;
    for (const T* item : world.findComponents<T>()) {
        const engine::Vec3 p = item->entity().transform().position();
        const engine::Vec2 at{p.x, p.z};
        if (const float d = engine::Vec2::distance(here, at); d < nearestDistance) {
            nearest = at;
            nearestDistance = d;
        }
    }
    return nearest;
}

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
    if (fingerDown_) input.addPointerEvent({fingerId, engine::PointerPhase::Up, *fingerDown_});
    fingerDown_.reset();
    // A level opens on its start panel, in every run a person plays, and a first launch then shows the
    // tutorial: the bot presses on through them when they show, however the run got there.
    for (std::string_view button : panelButtons)
        if (engine::UISystem::of(world_).shows(button)) input.requestClick(std::string(button));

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
    watchBlows(enemies);
    watchForStandstill(*player, enemies);
    play(input, *player, enemies);
}

void Bot::watchForStandstill(const engine::Entity& player, const std::vector<game::EnemyAI*>& enemies) {
    // Hit points count exactly; places as far as a small step, so a body shuffling on the spot counts
    // as standing still.
    std::vector<float> seen{static_cast<float>(hpOf(player))};
    for (const game::EnemyAI* e : enemies) {
        const engine::Vec3 p = e->entity().transform().position();
        seen.insert(seen.end(), {static_cast<float>(hpOf(e->entity())), p.x, p.z});
    }
    bool same = !enemies.empty() && seen.size() == standstill_.seen.size() && seen[0] == standstill_.seen[0];
    for (std::size_t i = 1; same && i < seen.size(); i += 3)
        same = seen[i] == standstill_.seen[i] &&
               engine::Vec2::distance({seen[i + 1], seen[i + 2]}, {standstill_.seen[i + 1], standstill_.seen[i + 2]}) <=
                   standstillStep;
    const bool unsticking = unstick_ && now() < unstick_->until;
    if (!same || unsticking) {
        standstill_ = {std::move(seen), now()};
        return;
    }
    if (now() < standstill_.since + standstillSeconds) return;
    // The next way out in turn: the one that did not work last time is not the first tried again.
    struct Way {
        Unstick move;
        double seconds;
    };
    constexpr Way ways[] = {{Unstick::StrikeThrough, 2.0},
                            {Unstick::StepOut, 1.0},
                            {Unstick::GoRound, 3.0},
                            {Unstick::JumpKick, 1.0}};
    const Way& way = ways[unsticksTried_++ % std::size(ways)];
    unstick_ = UnstickMove{way.move, now() + way.seconds, 0};
    standstill_ = {std::move(seen), now()};
}

void Bot::watchBlows(const std::vector<game::EnemyAI*>& enemies) {
    std::map<std::string, double> seen;
    for (const game::EnemyAI* e : enemies) {
        if (e->enemyState != UNITSTATE::ATTACK) continue;
        const auto known = blowsSeen_.find(e->entity().name());
        seen[e->entity().name()] = known != blowsSeen_.end() ? known->second : now();
    }
    blowsSeen_ = std::move(seen);
}

double Bot::now() const { return world_.time().timeAsDouble(); }

void Bot::play(engine::Input& input, engine::Entity& player, const std::vector<game::EnemyAI*>& enemies) {
    const auto* unitState = player.getComponent<game::UnitState>();
    const UNITSTATE state = unitState ? unitState->currentState() : UNITSTATE::IDLE;
    steer(input, {});
    if (std::find(std::begin(helpless), std::end(helpless), state) != std::end(helpless)) {
        input.releaseKey(defendButton);
        return;
    }

    const engine::Vec3 at = player.transform().position();
    const engine::Vec2 here{at.x, at.z};
    const float front = frontOf(player);
    auto offset = [here](const game::EnemyAI& e) { return offsetFrom(here, e); };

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

    if (unstick_ && now() >= unstick_->until) unstick_.reset();
    const std::optional<Unstick> unstick = unstick_ ? std::optional(unstick_->move) : std::nullopt;
    if (unstick == Unstick::JumpKick && isOneOf(state, {UNITSTATE::IDLE, UNITSTATE::WALK})) {
        unstick_.reset();
        jumpKick(input);
        return;
    }

    // The blow to guard against is the one that lands next: of those under way in reach, the earliest
    // started that has not landed yet. The guard stops blows from the front only, so the bot turns to one
    // from behind first; once every blow has landed it lets go to hit back.
    const game::EnemyAI* next = nullptr;
    double nextStarted = std::numeric_limits<double>::max();
    for (const game::EnemyAI* e : enemies) {
        if (!threatens(*e, offset(*e), threatAcross)) continue;
        const double started = blowsSeen_.at(e->entity().name());
        if (now() < started + blowLandsWithin && started < nextStarted) {
            next = e;
            nextStarted = started;
        }
    }
    // Trading blows out of a standstill, the bot takes them rather than guarding.
    if (unstick == Unstick::StrikeThrough) next = nullptr;
    if (next && offset(*next).x * front > 0) {
        input.pressKey(defendButton);
        return;
    }
    input.releaseKey(defendButton);
    if (next) {
        steer(input, {-sign(offset(*next).x), 0});
        return;
    }
    if (state == UNITSTATE::DEFEND) return;  // the guard comes down first

    const std::vector<engine::Rect> propsSeen = PropSteering::footprintsIn(world_);
    const PropSteering props(propsSeen, bodyClearance);
    if (goForItem(input, player, props, here, enemies, state)) return;
    // Out of a corner or a crowd that keeps the bot where it is: along depth, out of their lane.
    if (unstick == Unstick::StepOut) {
        if (unstick_->depth == 0) unstick_->depth = depthWithRoom(props, here, awayInDepth(here, enemies)).value_or(0);
        if (unstick_->depth != 0) {
            steer(input, stickAlongDepth(props, here, unstick_->depth));
            return;
        }
    }
    if (isOneOf(state, {UNITSTATE::IDLE, UNITSTATE::WALK}) && fireSpecial(input, player, enemies)) return;
    if (stepOutOfPincer(input, props, here, enemies, state)) return;

    int around = 0;
    for (const game::EnemyAI* e : enemies)
        if (const engine::Vec2 d = offset(*e); std::hypot(d.x, d.y) < crowdRadius) ++around;
    if (around >= crowdSize && isOneOf(state, {UNITSTATE::IDLE, UNITSTATE::WALK})) {
        jumpKick(input);
        return;
    }

    // One lying in front takes a punch on the ground.
    for (const game::EnemyAI* e : enemies) {
        const engine::Vec2 d = offset(*e);
        if (e->enemyState == UNITSTATE::KNOCKDOWNGROUNDED && d.x * front > 0 && std::abs(d.x) <= reachAcross &&
            std::abs(d.y) <= laneTolerance && attackIfInReach(input, player, *e))
            return;
    }

    // The enemies to go for: those that come to fight before the others, the nearest first.
    std::vector<const game::EnemyAI*> candidates;
    for (const game::EnemyAI* e : enemies)
        if (e->enemyState != UNITSTATE::KNOCKDOWNGROUNDED) candidates.push_back(e);
    if (candidates.empty()) return;
    auto rank = [&](const game::EnemyAI* e) {
        const engine::Vec2 d = offset(*e);
        return std::pair{e->enemyTactic != game::ENEMYTACTIC::ENGAGE, std::hypot(d.x, d.y)};
    };
    std::stable_sort(candidates.begin(), candidates.end(), [&](auto* a, auto* b) { return rank(a) < rank(b); });
    if (attackIfInReach(input, player, *candidates.front())) return;
    if (!isOneOf(state, {UNITSTATE::IDLE, UNITSTATE::WALK})) return;

    // The first of them with a spot to stand at that no body fills; the nearest when every spot is taken.
    // Going round to the far side of the target brings out one held behind a prop by the way it walks.
    std::optional<Approach> way;
    const bool goRound = unstick == Unstick::GoRound;
    if (goRound) way = approachTo(*candidates.front(), here, enemies, propsSeen, true);
    for (const game::EnemyAI* e : candidates) {
        if (goRound) break;
        Approach a = approachTo(*e, here, enemies, propsSeen, false);
        const bool standable = a.drawback < Approach::filled;
        if (standable || !way) way = std::move(a);
        if (standable) break;
    }
    const engine::Vec2 toSpot = way->spot - here;
    engine::Vec2 heading{std::abs(toSpot.x) > 0.1f ? sign(toSpot.x) : 0,
                         std::abs(toSpot.y) > laneTolerance / 2 ? sign(toSpot.y) : 0};
    // Held up on the way (at the edge of the screen, by bodies the steering does not get round, by an
    // enemy that keeps to a wall): backing off a few steps lets the target come out to the bot.
    if (heading == engine::Vec2{} || engine::Vec2::distance(here, progress_.at) > progressDistance) {
        progress_ = {here, 0};
    } else if (++progress_.heldFrames >= stuckFrames) {
        backOff_ = BackOff{-sign(offset(*way->target).x), frame_ + backOffFrames};
        progress_ = {here, 0};
    }
    if (backOff_ && frame_ < backOff_->untilFrame) heading = {backOff_->across, 0};
    // A blow under way ahead is waited out rather than walked into.
    for (const game::EnemyAI* e : enemies)
        if (const engine::Vec2 a = offset(*e); a.x * heading.x > 0 && threatens(*e, a, waitAcross)) heading = {};
    heading = way->bodies.roundProps(here, heading, way->spot);
    engine::Vec2 stick = stickTowards(heading.x, heading.y);
    // Standing in place but facing away: a touch of the stick turns the player round.
    if (const float d = offset(*way->target).x; stick == engine::Vec2{} && d * front < 0) stick.x = -sign(d);
    steer(input, stick);
}

bool Bot::goForItem(engine::Input& input, const engine::Entity& player, const PropSteering& props, engine::Vec2 here,
                    const std::vector<game::EnemyAI*>& enemies, UNITSTATE state) {
    if (!isOneOf(state, {UNITSTATE::IDLE, UNITSTATE::WALK})) return false;
    std::optional<engine::Vec2> item;
    bool weapon = false;
    if (hurt(player)) item = nearestItem<game::HealthPickup>(world_, here, healthDetour);
    if (!item && !carrying(player)) {
        bool enemyClose = false;
        for (const game::EnemyAI* e : enemies)
            if (const engine::Vec2 d = offsetFrom(here, *e); std::hypot(d.x, d.y) < enemyUpon) enemyClose = true;
        if (!enemyClose) item = nearestItem<game::WeaponPickup>(world_, here, weaponDetour);
        weapon = item.has_value();
    }
    if (!item) return false;
    const engine::Vec2 to = *item - here;
    // A first-aid box heals on touch; a weapon is picked up with a punch once it is in reach.
    if (weapon && std::hypot(to.x, to.y) < itemReach) {
        if (now() >= lastAttackPress_ + pressInterval) {
            tap(input, punchButton);
            lastAttackPress_ = now();
        }
        return true;
    }
    const engine::Vec2 heading{std::abs(to.x) > itemAim ? sign(to.x) : 0, std::abs(to.y) > itemAim ? sign(to.y) : 0};
    const engine::Vec2 way = props.roundProps(here, heading, *item);
    steer(input, stickTowards(way.x, way.y));
    return true;
}

bool Bot::stepOutOfPincer(engine::Input& input, const PropSteering& props, engine::Vec2 here,
                          const std::vector<game::EnemyAI*>& enemies, UNITSTATE state) {
    // Enemies standing close on both sides, in the depth their blows sweep.
    bool left = false, right = false;
    for (const game::EnemyAI* e : enemies) {
        const engine::Vec2 d = offsetFrom(here, *e);
        if (lying(*e) || std::abs(d.x) > pincerAcross || std::abs(d.y) > threatDepth) continue;
        (d.x > 0 ? right : left) = true;
    }
    if (!left || !right) return false;
    if (pincerStep_ && frame_ < pincerStep_->startedAt + pincerStepFrames) {
        steer(input, stickAlongDepth(props, here, pincerStep_->depth));
        return true;
    }
    // A step that did not get out is not tried again at once: the bot fights its way out meanwhile.
    if (pincerStep_ && frame_ < pincerStep_->startedAt + pincerRestFrames) return false;
    if (!isOneOf(state, {UNITSTATE::IDLE, UNITSTATE::WALK})) return false;
    // Away from where they stand in depth, where the floor has room; with no room either way a jump-kick
    // knocks the one in front down instead.
    if (const std::optional<float> depth = depthWithRoom(props, here, awayInDepth(here, enemies))) {
        pincerStep_ = PincerStep{*depth, frame_};
        steer(input, stickAlongDepth(props, here, *depth));
        return true;
    }
    jumpKick(input);
    return true;
}

bool Bot::fireSpecial(engine::Input& input, const engine::Entity& player, const std::vector<game::EnemyAI*>& enemies) {
    if (now() < lastAttackPress_ + pressInterval) return false;
    const engine::Vec3 at = player.transform().position();
    const float front = frontOf(player);
    engine::UISystem& ui = engine::UISystem::of(world_);
    for (const SpecialButton& special : specialButtons) {
        int inReach = 0;
        for (const game::EnemyAI* e : enemies) {
            const engine::Vec3 p = e->entity().transform().position();
            const float ahead = (p.x - at.x) * front, across = special.bothSides ? std::abs(ahead) : ahead;
            inReach += !lying(*e) && across > special.from && across <= special.to && std::abs(p.z - at.z) <= special.depth;
        }
        if (inReach < special.enemies || !ui.shows(special.button)) continue;
        for (const game::UIButton* b : world_.findComponents<game::UIButton>()) {
            const engine::Entity& button = b->entity();
            const auto* layout = button.getComponent<engine::RectLayout>();
            if (button.name() != special.button || !button.activeInHierarchy() || !layout || !layout->canvas()) continue;
            // Ready when a tap on it lands on the button, not on a cooldown over it.
            const engine::Vec2 middle = engine::rectOf(button).center() * layout->canvas()->scaleFactor();
            if (ui.hitTest(middle) != &button) break;
            input.addPointerEvent({fingerId, engine::PointerPhase::Down, middle});
            fingerDown_ = middle;
            lastAttackPress_ = now();
            return true;
        }
    }
    return false;
}

void Bot::jumpKick(engine::Input& input) {
    tap(input, jumpButton);
    jumpedAtFrame_ = frame_;
}

bool Bot::attackIfInReach(engine::Input& input, engine::Entity& player, const game::EnemyAI& target) {
    const engine::Vec3 at = player.transform().position();
    const engine::Vec3 p = target.entity().transform().position();
    const float dx = p.x - at.x, dz = p.z - at.z;
    if (std::abs(dx) > reachAcross || std::abs(dz) > laneTolerance || dx * frontOf(player) <= 0) return false;

    const auto* unitState = player.getComponent<game::UnitState>();
    const UNITSTATE state = unitState ? unitState->currentState() : UNITSTATE::IDLE;
    if (now() < lastAttackPress_ + pressInterval) return true;
    // A press while a move plays carries the chain on; a press from standing starts the next chain. With a
    // weapon in the hand a punch press swings it at once, which would cut the move short (a special's too).
    if (state == UNITSTATE::PUNCH || state == UNITSTATE::KICK) {
        if (carrying(player)) return true;
        tap(input, state == UNITSTATE::PUNCH ? punchButton : kickButton);
    } else if (isOneOf(state, {UNITSTATE::IDLE, UNITSTATE::WALK})) {
        // A weapon in the hand swings on the punch.
        const bool groundPunch = target.enemyState == UNITSTATE::KNOCKDOWNGROUNDED;
        tap(input, groundPunch || carrying(player) || chainsStarted_ % 2 == 0 ? punchButton : kickButton);
        if (!groundPunch) ++chainsStarted_;
    } else {
        return true;
    }
    lastAttackPress_ = now();
    return true;
}

}  // namespace app
