// vextral-tracecheck from the command line: what it prints and how it exits.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "RunShell.h"

namespace {

namespace fs = std::filesystem;

// Gives each test a folder of real files for the command to read. The process id in its name keeps
// test processes running at the same time apart, and the destructor removes the folder with all it
// holds.
class TraceCheckCommandTest : public ::testing::Test {
protected:
    TraceCheckCommandTest() : dir_(fs::temp_directory_path() / ("vextral-tracecheck-" + std::to_string(::getpid()))) {
        fs::create_directories(dir_);
    }
    ~TraceCheckCommandTest() override { fs::remove_all(dir_); }
    // The unnamed stream is destroyed at the end of its statement, which flushes and closes the
    // file, so the text is on disk before the path reaches the command.
    std::string file(const std::string& name, const std::string& text) const {
        std::ofstream(dir_ / name) << text;
        return (dir_ / name).string();
    }
    // Standard error is folded into the output, so out holds error messages as well, and an empty
    // out means that neither stream was written to.
    static testing_support::RunResult check(const std::string& args) {
        return testing_support::runShell(std::string(VEXTRAL_TRACECHECK_EXE) + " " + args + " 2>&1");
    }
    fs::path dir_;
};

TEST_F(TraceCheckCommandTest, PrintsEachViolationWhereItWasSeenAndExitsByWhatItFound) {
    const std::string report = file("report.json", R"({"kills": 1, "outcome": "won", "time": 5, "wave": null})");
    const std::string good = file("good.jsonl", R"({"event":"spawn","frame":1,"template":"Guard","time":0.0,"unit":"A"}
{"event":"death","frame":60,"time":1.0,"unit":"A"}
{"event":"end","frame":90,"time":1.5,"won":true}
)");
    const std::string twice = file("twice.jsonl", R"({"event":"end","frame":90,"time":1.5,"won":true}
{"event":"end","frame":91,"time":1.6,"won":true}
)");
    const auto clean = check(good + " " + report);
    EXPECT_EQ(clean.exitCode, 0);
    EXPECT_EQ(clean.out, "");
    // The second end is placed by file and line, while the kill count belongs to the report as a
    // whole and carries its path alone. No death is in this trace, so the report's 1 kill stands
    // against 0.
    const auto found = check(twice + " " + report);
    EXPECT_EQ(found.exitCode, 1);
    EXPECT_EQ(found.out, twice + ":2: the level ends again (it ended at line 1)\n" + report +
                             ": the report counts 1 kills but 0 enemies died in the trace\n");
}

TEST_F(TraceCheckCommandTest, InputItCannotReadIsNamedAndExitsWithTwo) {
    const std::string report = file("report.json", R"({"kills": 0, "outcome": null, "time": 5, "wave": null})");
    const std::string broken = file("broken.jsonl", "{\"event\":\n");
    EXPECT_EQ(check(broken + " " + report).out, "vextral-tracecheck: " + broken + ":1: not a JSON object\n");
    const auto missing = check((dir_ / "none.jsonl").string() + " " + report);
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.out.find("cannot open"), std::string::npos) << missing.out;
    EXPECT_EQ(check(broken).exitCode, 2) << "a report is needed";
}

}  // namespace
