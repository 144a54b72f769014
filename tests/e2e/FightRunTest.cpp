// Whole fights run by the executable and read from outside: the trace says who struck whom and what was
// left, and the report agrees with it.
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "RunVextral.h"

namespace {

using nlohmann::json;

class FightRunTest : public testing_support::RunnerFixture {
protected:
    // Every line of the trace, each parsed on its own: a line that is not an object fails the test.
    std::vector<json> traceLines(const std::string& name) {
        std::vector<json> lines;
        std::istringstream in(read(name));
        for (std::string line; std::getline(in, line);) {
            const json e = json::parse(line, nullptr, false);
            EXPECT_TRUE(e.is_object()) << "not a JSON object: " << line;
            if (e.is_object()) lines.push_back(e);
        }
        return lines;
    }
};

// Each enemy of the roster, three of it fanned out around a player who never moves: every copy reaches
// the player's depth and its blow reaches the player, the widest one too. A blow that reaches counts
// even when the player lets it pass (one just before it, or lying on the ground): copies that strike
// together fall inside the player's hit threshold.
class RosterFanTest : public FightRunTest, public testing::WithParamInterface<const char*> {};

TEST_P(RosterFanTest, EveryCopysBlowsReachAPlayerWhoStandsStill) {
    const std::string kind = GetParam();
    const std::string trace = (dir_ / "fan.jsonl").string();
    const json report = run("--scene 1 --no-waves --seconds 14 --spawn " + kind + "@-2.5,0 --spawn " + kind +
                                "@2.5,0.9 --spawn " + kind + "@-3,-0.9 --trace " + trace,
                            "0 click start_btn\n");
    std::set<std::string> copies, struck;
    for (const json& e : traceLines("fan.jsonl")) {
        if (e["event"] == "spawn" && e["template"] == kind) copies.insert(e["unit"]);
        if (e["event"] == "hit" && e["target"] == "Player1") struck.insert(e["attacker"]);
    }
    ASSERT_EQ(copies.size(), 3u) << report.dump();
    for (const std::string& copy : copies) EXPECT_TRUE(struck.count(copy)) << copy << "'s blows never reached the player";
}

INSTANTIATE_TEST_SUITE_P(Roster, RosterFanTest, testing::Values("Brawler", "Kicker", "Guard", "Bruiser", "Champion", "Boss"),
                         [](const auto& tested) { return std::string(tested.param); });

// A short fight: the player punches and kicks at a practice target while a Brawler comes in from behind.
// Each unit's last traced hit leaves it with the hit points the report shows, and a kill is a death.
TEST_F(FightRunTest, TheTracedHitsAgreeWithTheHitPointsInTheReport) {
    std::string script = "0 click start_btn\n";
    for (int frame = 30; frame < 600; frame += 20) script += std::to_string(frame) + (frame % 40 ? " key z press\n" : " key x press\n");
    const std::string trace = (dir_ / "fight.jsonl").string();
    const json report = run("--scene 1 --no-waves --frames 660 --spawn Dummy@-1.2,0 --spawn Brawler@3,0 --trace " + trace, script);

    std::map<std::string, int> hpAfterLastHit;
    std::set<std::string> killed, died;
    int attacks = 0;
    for (const json& e : traceLines("fight.jsonl")) {
        if (e["event"] == "attack") ++attacks;
        if (e["event"] == "death") died.insert(e["unit"]);
        if (e["event"] != "hit" || e["hp"].is_null()) continue;
        hpAfterLastHit[e["target"]] = e["hp"];
        if (e["result"] == "kill") killed.insert(e["target"]);
    }
    EXPECT_GT(attacks, 10) << "both sides fought";
    ASSERT_TRUE(hpAfterLastHit.count("Player1")) << "the Brawler reached the player";
    ASSERT_TRUE(hpAfterLastHit.count("Dummy")) << "the player's blows reached the target";
    EXPECT_EQ(hpAfterLastHit["Player1"], report["player"]["hp"].get<int>());
    for (const json& enemy : report["enemies"]) {
        const std::string name = enemy["name"];
        if (hpAfterLastHit.count(name)) {
            EXPECT_EQ(hpAfterLastHit[name], enemy["hp"].get<int>()) << name;
        }
    }
    EXPECT_EQ(killed, died) << "every killing blow is a death, and every death came from one";
}

}  // namespace
