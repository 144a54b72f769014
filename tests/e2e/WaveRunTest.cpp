// The level a run plays (--level) and what the report and the trace tell of its waves and its end.
#include <sstream>
#include <string>
#include <vector>

#include "RunVextral.h"

namespace {

using nlohmann::json;

class WaveRunTest : public testing_support::RunnerFixture {};

// Thirty frames with the start clicked at frame 0 are enough for the first wave to start, and too
// few for a kill or an ending.
TEST_F(WaveRunTest, LevelFivePlaysItsFirstWaveAndTheReportAndTraceSayWhereItStands) {
    const std::string trace = (dir_ / "trace.jsonl").string();
    const json r = run("--scene 1 --level 5 --frames 30 --trace " + trace, "0 click start_btn\n");
    EXPECT_EQ(r["level"], 5);
    // The index counts from 0, so this is the first wave of three. The whole object is compared,
    // so an extra field would fail as well.
    EXPECT_EQ(r["wave"], (json{{"index", 0}, {"count", 3}, {"MaxAttackers", 3}}));
    EXPECT_EQ(r["kills"], 0);
    EXPECT_TRUE(r["outcome"].is_null()) << "the level runs";
    std::vector<json> waves;
    std::istringstream lines(read("trace.jsonl"));
    for (std::string line; std::getline(lines, line);) {
        const json event = json::parse(line);
        EXPECT_NE(event["event"], "end") << "the level runs";
        // Only these two fields are kept, so the comparison below does not depend on the event's
        // frame or time.
        if (event["event"] == "wave") waves.push_back({{"index", event["index"]}, {"what", event["what"]}});
    }
    // Exactly one wave event: a second wave starting, or any other wave event, would make the list
    // longer.
    EXPECT_EQ(waves, std::vector<json>{(json{{"index", 0}, {"what", "start"}})});
}

TEST_F(WaveRunTest, TheLevelIsTheRunsOwnAndWritesNoPreference) {
    const json chosen = run("--scene 1 --level 12 --frames 5");
    EXPECT_EQ(chosen["level"], 12);
    const json plain = run("--scene 1 --frames 5");
    EXPECT_EQ(plain["level"], 1);
    // Level 1 alone marks its information panel as seen; nothing else differs.
    json chosenPrefs = chosen["prefs"], plainPrefs = plain["prefs"];
    // Erasing a key that is absent does nothing, so both sides can be treated alike.
    chosenPrefs.erase("info");
    plainPrefs.erase("info");
    EXPECT_EQ(chosenPrefs, plainPrefs);
}

TEST_F(WaveRunTest, ALevelThatIsNoLevelIsRefused) {
    // Zero, a word, a negative number and a number too large; each must end with exit code 2 and
    // the option's own message.
    for (const char* bad : {"0", "x", "-3", "10000"}) {
        const auto r = testing_support::vextral(std::string("--headless --level ") + bad);
        EXPECT_EQ(r.exitCode, 2) << bad;
        EXPECT_NE(r.out.find("--level needs"), std::string::npos) << bad << ": " << r.out;
    }
}

}  // namespace
