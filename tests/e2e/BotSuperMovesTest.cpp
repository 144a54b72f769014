// The built-in player's special moves, read from the trace of a crowded level: it taps a move's button only
// while the button is ready (on screen, its cooldown run out), and only where the move reaches an enemy.
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "RunVextral.h"

namespace {

using nlohmann::json;

class BotSuperMovesTest : public testing_support::RunnerFixture {};

TEST_F(BotSuperMovesTest, TheBotFiresTheSpecialsWhenTheirButtonsAreReadyAndTheMovesReachAnEnemy) {
    const json report = run("--scene 1 --level 17 --bot --seconds 120 --seed 5 --trace " + (dir_ / "bot.jsonl").string());
    ASSERT_TRUE(report.is_object());

    struct Move {
        std::string input;
        double time;
        int reached = 0;  // the blows of it that found an enemy
    };
    std::vector<Move> moves;
    std::istringstream in(read("bot.jsonl"));
    for (std::string line; std::getline(in, line);) {
        const json e = json::parse(line);
        if (e["event"] == "attack" && e["unit"] == "Player1") moves.push_back({e["input"], e["time"]});
        if (e["event"] == "hit" && e["attacker"] == "Player1" && !moves.empty()) ++moves.back().reached;
    }

    // The buttons' cooldowns, and the super-sonic phase: it opens 1.3 s into the sword special, for 3 s.
    const std::map<std::string, double> cooldown{{"HURRICANE", 7.0}, {"SWORDACTION", 12.0}};
    std::map<std::string, int> fired;
    std::map<std::string, double> lastAt;
    for (const Move& m : moves) {
        // Punches, kicks and weapon swings may whiff: only the specials are held to reaching someone.
        if (m.input == "PUNCH" || m.input == "KICK" || m.input == "WEAPONATTACK") continue;
        ++fired[m.input];
        EXPECT_GE(m.reached, 1) << m.input << " at " << m.time << " s reached nobody";
        // The clock sums frame times, so a gap of exactly the cooldown may read a hair under it.
        if (cooldown.contains(m.input) && lastAt.contains(m.input)) {
            EXPECT_GE(m.time - lastAt[m.input], cooldown.at(m.input) - 1e-6) << m.input << " at " << m.time << " s, its button cooling down";
        }
        if (m.input == "SUPERSONICATTACK") {
            ASSERT_TRUE(lastAt.contains("SWORDACTION")) << "a super-sonic strike at " << m.time << " s with no phase";
            const double intoPhase = m.time - lastAt["SWORDACTION"] - 1.3;
            EXPECT_TRUE(intoPhase >= 0 && intoPhase <= 3.0) << "a super-sonic strike at " << m.time << " s, outside the phase";
        }
        lastAt[m.input] = m.time;
    }
    for (const char* move : {"SWORDACTION", "SUPERSONICATTACK", "MAGIC"}) EXPECT_GE(fired[move], 1) << move;
}

}  // namespace
