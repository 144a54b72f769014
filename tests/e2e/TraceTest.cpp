// The trace of a headless run: one JSON object a line, in the order things happen, repeatable from the
// seed and the script, and whole up to its last line however the run ends.
#include <sstream>
#include <string>
#include <vector>

#include "RunShell.h"
#include "RunVextral.h"

namespace {

using nlohmann::json;
using testing_support::RunResult;

// Start, walk right for a while, stop, jump: the player goes through WALK, IDLE, JUMPING, LAND, IDLE.
constexpr const char* walkAndJump = "0 click start_btn\n3 key right down\n40 key right up\n50 key space press\n";

class TraceTest : public testing_support::RunnerFixture {
protected:
    // The lines of a 120-frame run of level 1 on a fresh data folder of its own; a failed run fails the test.
    std::string traceOf(const std::string& name) {
        const std::string script = file("script.txt", walkAndJump);
        const std::string data = (dir_ / (name + "-data")).string();
        const RunResult r = testing_support::vextral("--headless --scene 1 --frames 120 --seed 5 --data-dir " + data +
                                                     " --input " + script + " --trace " + (dir_ / name).string());
        EXPECT_EQ(r.exitCode, 0) << r.out;
        return read(name);
    }
    static std::vector<json> parse(const std::string& text) {
        std::vector<json> events;
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            events.push_back(json::parse(line, nullptr, false));
            EXPECT_TRUE(events.back().is_object()) << "not one JSON object: " << line;
        }
        return events;
    }
};

TEST_F(TraceTest, ALevelRunTracesItsFirstRunValuesSceneAndThePlayersStatesInFrameOrder) {
    const std::vector<json> events = parse(traceOf("trace.jsonl"));
    ASSERT_FALSE(events.empty());
    std::uint64_t lastFrame = 0;
    json firstRun = json::object();
    std::vector<std::string> states, scenes;
    for (const json& e : events) {
        ASSERT_TRUE(e.contains("frame") && e.contains("time") && e.contains("event")) << e;
        const auto frame = e["frame"].get<std::uint64_t>();
        EXPECT_GE(frame, lastFrame) << "out of order: " << e;
        EXPECT_LE(frame, 120u) << e;
        lastFrame = frame;
        if (e["event"] == "pref" && scenes.empty()) firstRun[e["key"].get<std::string>()] = e["value"];
        if (e["event"] == "scene") scenes.push_back(e["name"]);
        if (e["event"] == "state" && e["unit"] == "Player1") states.push_back(e["state"]);
    }
    // The values a fresh data folder starts with, written before the level is loaded.
    const json expected = {{"level_start_count", 1},         {"consent", -1},         {"which_country", ""},
                           {"fake_loading_time_factor", 6.0}, {"total_coins", 10},     {"level_end_total_fps", 30.0},
                           {"sen_value", 0.5},              {"air_strike_count", 2}, {"medic_pack_count", 2},
                           {"rocket_count", 15},            {"rate_us_pressed", 0},  {"yes_no_rate_us", -1},
                           {"levels_unlocked", 1},          {"music_value", 1.0},    {"sound_value", 1.0}};
    EXPECT_EQ(firstRun, expected);
    EXPECT_EQ(scenes, std::vector<std::string>{"1"});
    EXPECT_EQ(states, (std::vector<std::string>{"WALK", "IDLE", "JUMPING", "LAND", "IDLE"}));
    EXPECT_GT(lastFrame, 100u) << "the landing comes late in the run";
}

TEST_F(TraceTest, TheSameSeedAndScriptGiveTheSameTrace) {
    const std::string a = traceOf("a.jsonl");
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, traceOf("b.jsonl"));
}

// Standard output holds the trace alone; the summary goes to stderr.
TEST_F(TraceTest, OnStandardOutputTheTraceIsAllThereIs) {
    const RunResult r = testing_support::runShell(std::string(VEXTRAL_EXE) + " --headless --scene 1 --frames 5 " + dataDir() +
                                                  " --trace - 2>/dev/null");
    EXPECT_EQ(r.exitCode, 0);
    const std::vector<json> events = parse(r.out);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front()["event"], "pref");
}

TEST_F(TraceTest, AKilledRunLeavesWholeLines) {
    const std::string trace = (dir_ / "killed.jsonl").string();
    testing_support::runShell(std::string(VEXTRAL_EXE) + " --headless --scene 1 --frames 100000000 " + dataDir() + " --trace " +
                              trace + " >/dev/null 2>&1 & p=$!; sleep 1; kill -KILL $p; wait $p");
    const std::string text = read("killed.jsonl");
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    EXPECT_FALSE(parse(text).empty());
}

// A punch at the air, then a kick: each move a line with its input, trigger, place in its chain and
// damage. The punch whiffs, so the kick starts its own chain at 0.
TEST_F(TraceTest, ThePlayersMovesAreTracedAsTheyStart) {
    const std::string script = file("fight.txt", "0 click start_btn\n5 key z press\n40 key x press\n");
    const RunResult r = testing_support::vextral("--headless --scene 1 --frames 80 --seed 5 " + dataDir() + " --input " +
                                                 script + " --trace " + (dir_ / "fight.jsonl").string());
    ASSERT_EQ(r.exitCode, 0) << r.out;
    std::vector<json> attacks;
    for (const json& e : parse(read("fight.jsonl")))
        if (e["event"] == "attack") attacks.push_back(e);
    ASSERT_EQ(attacks.size(), 2u);
    for (json& a : attacks) {
        EXPECT_GT(a["frame"].get<int>(), 0) << a;
        a.erase("frame");
        a.erase("time");
    }
    EXPECT_EQ(attacks[0], (json{{"event", "attack"}, {"unit", "Player1"}, {"input", "PUNCH"}, {"trigger", "Punch1"},
                                {"index", 0}, {"damage", 8}}));
    EXPECT_EQ(attacks[1], (json{{"event", "attack"}, {"unit", "Player1"}, {"input", "KICK"}, {"trigger", "Kick1"},
                                {"index", 0}, {"damage", 10}}));
}

}  // namespace
