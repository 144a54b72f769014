// The power kill in a headless run of level 1: POWER takes a strike from the stock, the first wave dies by
// the time its fire has stopped, and the report and the trace say so.
#include <set>
#include <sstream>
#include <string>

#include "RunVextral.h"

namespace {

using nlohmann::json;

class StrikeRunTest : public testing_support::RunnerFixture {};

TEST_F(StrikeRunTest, PowerKillsTheFirstWaveAndTheTraceShowsEachDeath) {
    const std::string trace = (dir_ / "trace.jsonl").string();
    const json r = run("--scene 1 --frames 180 --trace " + trace, "0 click start_btn\n10 click power_btn\n");
    EXPECT_EQ(r["kills"], 2);
    EXPECT_EQ(r["prefs"]["Intant_Power_Kill"], 0) << "the one strike in stock was used";
    EXPECT_TRUE(r["enemies"].empty()) << "none standing before the next wave comes";
    std::set<std::string> dead;
    std::istringstream lines(read("trace.jsonl"));
    for (std::string line; std::getline(lines, line);) {
        const json event = json::parse(line);
        if (event["event"] == "death") {
            dead.insert(event["unit"].get<std::string>());
            EXPECT_LE(event["time"].get<double>(), 10.0 / 60 + 2.6) << "by the time the fire has stopped";
        }
    }
    EXPECT_EQ(dead.size(), 2u);
}

}  // namespace
