#pragma once
// A built-in player (--bot): plays the run through the joypad, as a person holding one would. Each frame
// it looks at what is on screen — where the units are, what they are doing, their hit points — and
// answers with the stick and button presses of that frame. It never calls into the game and never reads
// what a player cannot see (random rolls, cooldowns): another bot can replace it behind InputSource.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/input/Input.h"
#include "engine/math/Vec.h"

namespace engine {
class Entity;
class World;
}  // namespace engine

namespace game {
class EnemyAI;
}

namespace app {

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
    // The player's move this frame, with the enemies that are still fighting.
    void play(engine::Input& input, engine::Entity& player, const std::vector<game::EnemyAI*>& enemies);
    bool attackIfInReach(engine::Input& input, engine::Entity& player, const game::EnemyAI& target);

    engine::World& world_;
    AtTheEnd atTheEnd_;
    std::vector<engine::KeyCode> tapped_;  // released at the start of the next frame
    double lastAttackPress_ = -1;          // the bot's own pacing, on the game clock
    int chainsStarted_ = 0;                // even: a punch chain, odd: a kick chain
    std::optional<std::uint64_t> jumpedAtFrame_;
    std::optional<std::uint64_t> endedAtFrame_;
    std::uint64_t frame_ = 0;
};

}  // namespace app
