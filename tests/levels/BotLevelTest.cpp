// Every level of the first mission played through by the built-in player: each one ends, won or lost,
// within its time, and its trace and report keep the run checker's invariants. A level the bot cannot
// win is fine; one that never ends, or breaks a rule on the way, is not.
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "RunVextral.h"
#include "tools/tracecheck/TraceCheck.h"

namespace {

// Game time a level may take: well over the longest the bot needs (levels 19 and 20, up to some 270 s),
// which under the sanitizers takes well under a minute.
constexpr int secondsPerLevel = 400;

class BotLevelTest : public testing_support::RunnerFixture, public testing::WithParamInterface<int> {};

TEST_P(BotLevelTest, TheBotPlaysTheLevelToItsEndWithinTheRules) {
    const std::string trace = (dir_ / "trace.jsonl").string();
    const nlohmann::json report = run("--scene 1 --bot --level " + std::to_string(GetParam()) + " --seconds " +
                                      std::to_string(secondsPerLevel) + " --trace " + trace);
    ASSERT_TRUE(report.is_object());
    std::istringstream lines(read("trace.jsonl"));
    for (const auto& v : tracecheck::check(lines, report))
        ADD_FAILURE() << (v.line ? "trace line " + std::to_string(v.line) : std::string("report")) << ": " << v.what;
}

INSTANTIATE_TEST_SUITE_P(Levels, BotLevelTest, testing::Range(1, 22),
                         [](const testing::TestParamInfo<int>& level) { return "Level" + std::to_string(level.param); });

}  // namespace
