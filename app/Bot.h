#pragma once
// A built-in player (--bot): plays the run through the joypad, as a person holding one would. Each frame
// it looks at what is on screen — where the units are, what they are doing, their hit points, the props
// and walls in the way — and answers with the stick and button presses of that frame. It never calls into
// the game and never reads what a player cannot see (random rolls, cooldowns): another bot can replace it
// behind InputSource.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/math/Vec.h"
#include "game/core/UnitTypes.h"

namespace engine {
class Entity;
class World;
}  // namespace engine

namespace game {
class EnemyAI;
}

namespace app {

class PropSteering;

class Bot : public engine::InputSource {
public:
    // Beside a script, the script plays the menus and decides when the run ends; alone, the bot leaves
    // once the level is over.
    enum class AtTheEnd { Quit, Stay };
    explicit Bot(engine::World& world, AtTheEnd atTheEnd = AtTheEnd::Quit) : world_(world), atTheEnd_(atTheEnd) {}
    void feed(engine::Input& input, std::uint64_t frameIndex) override;

private:
    // A button pressed this frame, released the next: a tap.
    void tap(engine::Input& input, engine::KeyCode button);
    void steer(engine::Input& input, engine::Vec2 stick);
    // Notes when each enemy's blow under way was first seen.
    void watchBlows(const std::vector<game::EnemyAI*>& enemies);
    double now() const;  // the game clock
    // The player's move this frame, with the enemies that are still fighting.
    void play(engine::Input& input, engine::Entity& player, const std::vector<game::EnemyAI*>& enemies);
    bool attackIfInReach(engine::Input& input, engine::Entity& player, const game::EnemyAI& target);
    // With enemies close on both sides: steps out along depth (or jump-kicks out when there is no room)
    // and says whether it took this frame's move.
    bool stepOutOfPincer(engine::Input& input, const PropSteering& props, engine::Vec2 here,
                         const std::vector<game::EnemyAI*>& enemies, game::UNITSTATE state);
    void jumpKick(engine::Input& input);
    // Walks to an item worth having (a weapon when it has none and no enemy is upon it, a first-aid box
    // when hurt) and picks a weapon up; says whether it took this frame's move.
    bool goForItem(engine::Input& input, const engine::Entity& player, const PropSteering& props, engine::Vec2 here,
                   const std::vector<game::EnemyAI*>& enemies, game::UNITSTATE state);
    // Taps the on-screen button of a special move that is ready (on screen, no cooldown over it) and would
    // hit the enemies where they stand; says whether it did.
    bool fireSpecial(engine::Input& input, const engine::Entity& player, const std::vector<game::EnemyAI*>& enemies);
    // Notes whether anything has changed (the player's hp, the enemies' hp and places) and, once nothing
    // has for a while, starts the next way out of the standstill.
    void watchForStandstill(const engine::Entity& player, const std::vector<game::EnemyAI*>& enemies);

    // The last step out of a pincer: which way in depth, and the frame it started at.
    struct PincerStep {
        float depth;
        std::uint64_t startedAt;
    };

    // Where the player last got somewhere on its way, and the frames it has walked since without getting
    // further (the frames it spends fighting do not count).
    struct Progress {
        engine::Vec2 at;
        int heldFrames = 0;
    };
    // Backing off after being held up: which way across, and until when.
    struct BackOff {
        float across;
        std::uint64_t untilFrame;
    };

    // What the bot does differently once nothing has changed for a while, tried in turn: trading blows
    // instead of guarding, stepping out along depth, going round to the target's far side, a jump-kick.
    enum class Unstick { StrikeThrough, StepOut, GoRound, JumpKick };
    struct Standstill {
        std::vector<float> seen;  // the player's hp, then each enemy's hp, x and z
        double since = 0;         // on the game clock
    };
    struct UnstickMove {
        Unstick move;
        double until;
        float depth;  // for StepOut: which way in depth
    };

    engine::World& world_;
    AtTheEnd atTheEnd_;
    std::vector<engine::KeyCode> tapped_;  // released at the start of the next frame
    double lastAttackPress_ = -1;          // the bot's own pacing, on the game clock
    std::map<std::string, double> blowsSeen_;  // enemy name: when the blow it is dealing was first seen
    int chainsStarted_ = 0;                // even: a punch chain, odd: a kick chain
    std::optional<std::uint64_t> jumpedAtFrame_;
    std::optional<engine::Vec2> fingerDown_;  // where the bot's finger touches the screen, lifted the next frame
    std::optional<PincerStep> pincerStep_;
    Progress progress_;
    std::optional<BackOff> backOff_;
    std::optional<std::uint64_t> endedAtFrame_;
    Standstill standstill_;
    std::optional<UnstickMove> unstick_;
    int unsticksTried_ = 0;
    std::uint64_t frame_ = 0;
};

}  // namespace app
