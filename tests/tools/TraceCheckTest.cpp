// The run checker on small traces written for each rule: what it lets through and what it reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/tracecheck/TraceCheck.h"

namespace {

using nlohmann::json;

// A trace line at a frame of a 60 Hz run: the frame's time follows from it.
std::string at(int frame, const std::string& event, const std::string& fields = "") {
    // Six decimals keep the time far finer than a frame: frame 90 becomes 1.500000. The closing
    // newline makes every event one line, which the expected line numbers rely on.
    return R"({"event":")" + event + R"(","frame":)" + std::to_string(frame) + R"(,"time":)" +
           std::to_string(frame / 60.0) + (fields.empty() ? "" : "," + fields) + "}\n";
}
// Puts the unit's name ahead of the event's own fields. `more` is raw JSON without a leading
// comma, as `fields` is in at().
std::string unit(int frame, const std::string& event, const std::string& name, const std::string& more = "") {
    return at(frame, event, R"("unit":")" + name + "\"" + (more.empty() ? "" : "," + more));
}
std::string spawn(int frame, const std::string& name) { return unit(frame, "spawn", name, R"("template":"Brawler")"); }
std::string tactic(int frame, const std::string& name, const std::string& t) {
    return unit(frame, "tactic", name, R"("tactic":")" + t + "\"");
}
std::string state(int frame, const std::string& name, const std::string& s) {
    return unit(frame, "state", name, R"("state":")" + s + "\"");
}
std::string death(int frame, const std::string& name) { return unit(frame, "death", name); }
std::string waveStart(int frame) { return at(frame, "wave", R"("index":0,"what":"start")"); }
std::string won(int frame) { return at(frame, "end", R"("won":true)"); }

// The defaults describe a won level with two slots. The time of 100 s lies well past the short
// traces here; tests that measure how long a state is held pass a time of their own, because a
// state still open at the end counts up to it.
json reportOf(int kills, const json& outcome = "won", double time = 100, int slots = 2) {
    return {{"kills", kills}, {"outcome", outcome}, {"time", time}, {"wave", {{"index", 0}, {"count", 1}, {"MaxAttackers", slots}}}};
}

std::vector<std::string> violations(const std::string& trace, const json& report) {
    std::istringstream in(trace);
    std::vector<std::string> out;
    for (const auto& v : tracecheck::check(in, report)) out.push_back(std::to_string(v.line) + ": " + v.what);
    return out;
}

// The violations of one rule alone, found by a word of its message.
std::vector<std::string> only(const std::vector<std::string>& all, const std::string& word) {
    // Lets a test use traces that break other rules on purpose. The slot cases have no end event,
    // for example, and would otherwise have to list that violation every time.
    std::vector<std::string> out;
    for (const auto& v : all)
        if (v.find(word) != std::string::npos) out.push_back(v);
    return out;
}

// Since each part is one event line, its place in the list, counted from 1, is the line number a
// violation names. A part that holds several lines, such as a shared opening, shifts those after
// it.
std::string lines(std::initializer_list<std::string> parts) {
    std::string text;
    for (const auto& p : parts) text += p;
    return text;
}

TEST(TraceCheckTest, ALevelFoughtToItsEndPasses) {
    // Stays inside every rule at once: two enemies for two slots, HIT held for 24 frames (0.4 s),
    // PUNCH for 20, and two deaths to match the 2 kills. Player1 acts without a spawn line, as in
    // the other traces.
    const std::string trace = lines({waveStart(1), spawn(1, "A"), spawn(1, "B"), state(30, "A", "WALK"),
                                     state(90, "A", "HIT"), state(114, "A", "IDLE"), death(200, "A"), death(300, "B"),
                                     state(300, "Player1", "PUNCH"), state(320, "Player1", "IDLE"), won(400)});
    EXPECT_EQ(violations(trace, reportOf(2)), std::vector<std::string>{});
}

TEST(TraceCheckTest, TheLevelsEndAndItsKillsAreHeldToTheReport) {
    const std::string fought = lines({spawn(1, "A"), spawn(1, "B"), death(100, "A"), death(150, "B")});
    struct Case {
        const char* what;
        std::string trace;
        json report;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"no end", fought, reportOf(2, nullptr),
         {"0: the level did not end: the trace has no 'end'", "0: the report's outcome is null: the level did not end"}},
        {"two ends", fought + won(200) + won(260), reportOf(2), {"6: the level ends again (it ended at line 5)"}},
        {"the end and the outcome disagree", fought + won(200), reportOf(2, "lost"),
         {"5: the trace's end says won but the report's outcome is lost"}},
        {"a kill the trace does not have", fought + won(200), reportOf(3),
         {"0: the report counts 3 kills but 2 enemies died in the trace"}},
        {"the player's death is no kill", fought + death(170, "Player1") + at(200, "end", R"("won":false)"),
         reportOf(2, "lost"), {}},
        {"a death told twice", fought + death(160, "B") + won(200), reportOf(2), {"5: B dies again (its death is at line 4)"}},
    };
    for (const Case& c : cases) EXPECT_EQ(violations(c.trace, c.report), c.expected) << c.what;
}

// MaxAttackers 2 throughout.
TEST(TraceCheckTest, EngagingEnemiesAreCountedAtTheEndOfEachFrameAgainstTheSlots) {
    const std::string wave = lines({waveStart(10), spawn(10, "A"), spawn(10, "B"), spawn(10, "C")});
    struct Case {
        const char* what;
        std::string trace;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"a new wave engages until its recount, which sends the third back",
         wave + tactic(16, "C", "KEEPMEDIUMDISTANCE") + state(30, "A", "WALK"), {}},
        {"a recount that sends nobody back", wave + state(30, "A", "WALK"),
         {"5: 3 enemies engage at once at frame 30 (A, B, C), more than MaxAttackers 2"}},
        {"a struck enemy takes the slot of another",
         wave + tactic(16, "C", "KEEPMEDIUMDISTANCE") + tactic(60, "C", "ENGAGE") + tactic(60, "A", "KEEPMEDIUMDISTANCE"), {}},
        {"a struck enemy engages and nobody gives way",
         wave + tactic(16, "C", "KEEPMEDIUMDISTANCE") + tactic(60, "C", "ENGAGE") + tactic(61, "A", "KEEPMEDIUMDISTANCE"),
         {"6: 3 enemies engage at once at frame 60 (A, B, C), more than MaxAttackers 2"}},
        {"within a frame a recount may pass over the count",
         wave + tactic(16, "A", "KEEPMEDIUMDISTANCE") + tactic(16, "B", "KEEPMEDIUMDISTANCE") + spawn(50, "D") +
             tactic(80, "A", "ENGAGE") + tactic(80, "B", "ENGAGE") + tactic(80, "D", "KEEPMEDIUMDISTANCE") + death(80, "C"),
         {}},
        {"a death's recount holds the enemies that came without one", wave + tactic(16, "C", "KEEPMEDIUMDISTANCE") +
                                                                          spawn(50, "D") + spawn(50, "E") + death(80, "A"),
         {"8: 3 enemies engage at once at frame 80 (B, D, E), more than MaxAttackers 2"}},
        {"a special move sends every enemy in until the next recount",
         wave + tactic(16, "C", "KEEPMEDIUMDISTANCE") + spawn(18, "D") + tactic(18, "D", "KEEPMEDIUMDISTANCE") +
             unit(40, "attack", "Player1", R"("input":"HURRICANE")") + tactic(40, "C", "ENGAGE") + tactic(40, "D", "ENGAGE") +
             death(90, "A"),
         {"11: 3 enemies engage at once at frame 90 (B, C, D), more than MaxAttackers 2"}},
        {"enemies placed without a wave engage until the first recount",
         lines({spawn(1, "A"), spawn(1, "B"), spawn(1, "C"), death(200, "C")}), {}},
    };
    // The report has a null outcome and 0 kills, which break other rules in these traces, so only
    // the messages about engaging are compared.
    for (const Case& c : cases) EXPECT_EQ(only(violations(c.trace, reportOf(0, nullptr)), "engage"), c.expected) << c.what;
}

// With a null wave the limit is 1. C's death at frame 5 leaves A and B over it, and the WALK at
// frame 6 brings no second report of the same stretch. B steps back at frame 8, which ends the
// stretch, so its return at frame 10 starts another and is reported anew.
TEST(TraceCheckTest, OneReportForEachStretchOverTheSlotsAndOneSlotWithoutAWaveSystem) {
    json report = reportOf(1);
    report["wave"] = nullptr;
    const std::string trace = lines({spawn(1, "A"), spawn(1, "B"), spawn(1, "C"), death(5, "C"), state(6, "A", "WALK"),
                                     tactic(8, "B", "KEEPMEDIUMDISTANCE"), tactic(10, "B", "ENGAGE"), won(20)});
    EXPECT_EQ(violations(trace, report),
              (std::vector<std::string>{"4: 2 enemies engage at once at frame 5 (A, B), more than MaxAttackers 1",
                                        "7: 2 enemies engage at once at frame 10 (A, B), more than MaxAttackers 1"}));
}

TEST(TraceCheckTest, AUnitHeldInAStateLongerThanItsContentAllowsIsStuck) {
    struct Case {
        const char* unit;  // "A" is an enemy, "Player1" the player
        const char* state;
        int frames;  // how long it is held, at 60 a second
        bool stuck;
    };
    // Pairs of durations bracket a limit instead of stating it: an enemy's KNOCKDOWN passes at 150
    // frames (2.5 s) and is stuck at 200 (3.33 s), while the player's still passes at 200 and is
    // stuck at 240 (4 s). Changing a limit within its bracket leaves these cases green.
    const Case cases[] = {
        {"A", "IDLE", 6000, false},           {"A", "WALK", 6000, false},          {"A", "PUNCH", 60, false},
        {"A", "ATTACK", 150, true},           {"A", "HIT", 60, false},             {"A", "HIT", 150, true},
        {"A", "KNOCKDOWN", 150, false},       {"A", "KNOCKDOWN", 200, true},       {"Player1", "KNOCKDOWN", 200, false},
        {"Player1", "KNOCKDOWN", 240, true},  {"A", "KNOCKDOWNGROUNDED", 180, false}, {"A", "KNOCKDOWNGROUNDED", 300, true},
        {"A", "STANDUP", 200, true},          {"A", "DEFEND", 300, true},          {"Player1", "DEFEND", 6000, false},
    };
    for (const Case& c : cases) {
        // The longest hold ends at frame 6010, so A's death at 7000 keeps the trace in time order.
        // A's death also accounts for the 1 kill, leaving a held state as the one thing that can
        // be reported.
        const std::string trace = lines({spawn(1, "A"), state(10, c.unit, c.state), state(10 + c.frames, c.unit, "IDLE"),
                                         death(7000, "A"), won(7001)});
        EXPECT_EQ(violations(trace, reportOf(1, "won", 7001 / 60.0)).size(), c.stuck ? 1u : 0u)
            << c.unit << " " << c.state << " " << c.frames;
    }
    // Moves chained inside one state are each held to the limit, not the chain they make.
    const std::string chain = lines({state(10, "Player1", "PUNCH"), unit(10, "attack", "Player1", R"("input":"SWORDACTION")"),
                                     unit(94, "attack", "Player1", R"("input":"PUNCH")"), state(160, "Player1", "IDLE"),
                                     state(200, "Player1", "PUNCH"), state(330, "Player1", "IDLE"), won(400)});
    EXPECT_EQ(violations(chain, reportOf(0, "won", 400 / 60.0)),
              (std::vector<std::string>{"5: Player1 stays in PUNCH for 2.17 s, more than its 2.0 s"}));
    // A state still held when the run ends counts up to the report's time; the dead are left as they fell.
    const std::string open = lines({state(10, "Player1", "KNOCKDOWNGROUNDED"), state(10, "B", "KICK"), death(20, "B")});
    // Player1 is held from frame 10 (0.17 s) to the report's 10 s, which gives 9.83 s. B's KICK
    // would run as long but stops counting at its death. B has no spawn line, and its death is not
    // expected to clash with the report's 0 kills.
    EXPECT_EQ(violations(open, reportOf(0, "lost", 10.0)),
              (std::vector<std::string>{"1: Player1 stays in KNOCKDOWNGROUNDED for 9.83 s, more than its 4.0 s",
                                        "0: the level did not end: the trace has no 'end'"}));
}

// Unreadable input is thrown as BadInput rather than returned among the violations.
TEST(TraceCheckTest, InputThatCannotBeReadNamesTheLineAndTheField) {
    struct Case {
        const char* what;
        std::string trace;
        json report;
        std::size_t line;
        std::string message;
    };
    const Case cases[] = {
        {"a line that is no JSON", spawn(1, "A") + "{\"event\":\"death\",\n", reportOf(0), 2, "not a JSON object"},
        {"a field missing", spawn(1, "A") + at(2, "death"), reportOf(0), 2, "'unit' is not a text"},
        {"a field of the wrong kind", at(2, "end", R"("won":"yes")"), reportOf(0), 1, "'won' is not true or false"},
        {"a report without slots", "", json{{"kills", 0}, {"outcome", nullptr}, {"time", 0}, {"wave", json::object()}}, 0,
         "'wave.MaxAttackers' is not a whole number"},
        {"a report without kills", won(1), json{{"outcome", "won"}, {"time", 1}, {"wave", nullptr}}, 0, "'kills' is missing"},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.trace);
        try {
            // Reaching the next statement means nothing was thrown. ADD_FAILURE records that
            // without leaving the loop, so the remaining cases still run.
            tracecheck::check(in, c.report);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const tracecheck::BadInput& e) {
            // The line travels apart from the text, so what() must hold the bare message without
            // any position in front.
            EXPECT_EQ(e.line, c.line) << c.what;
            EXPECT_EQ(std::string(e.what()), c.message) << c.what;
        }
    }
}

}  // namespace
