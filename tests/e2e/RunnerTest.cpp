// The vextral executable, run headless as a player or a script would run it.
#include <string>

#include "RunVextral.h"

namespace {

using testing_support::RunResult;
using testing_support::vextral;
using RunnerTest = testing_support::RunnerFixture;

TEST_F(RunnerTest, HelpAndVersionExitCleanly) {
    const RunResult help = vextral("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("usage: vextral"), std::string::npos);
    const RunResult version = vextral("--version");
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out.rfind("vextral ", 0), 0u);
}

TEST_F(RunnerTest, BadCommandLinesGiveOneLineErrorsAndExitCode2) {
    struct Case {
        std::string args, message;
    };
    for (const Case& c : {Case{"--bogus", "unknown option '--bogus'"}, Case{"--frames ten", "--frames needs a whole number"},
                          Case{"--dt 0", "--dt needs a positive number"}, Case{"--scene", "--scene needs a scene name"},
                          Case{"--platform windows", "--platform needs desktop, android or ios"},
                          Case{"--headless --input /nonexistent/script.txt", "cannot read input script"},
                          Case{"--headless --scene no_such_scene --frames 1 " + dataDir(), "cannot load the scene"}}) {
        const RunResult r = vextral(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.args << "\n" << r.out;
    }
}

TEST_F(RunnerTest, MalformedInputScriptNamesFileAndLine) {
    const std::string script = file("bad.txt", "0 key space down\n5 jump\n");
    const RunResult r = vextral("--headless --scene 1 --input " + script + " " + dataDir());
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.out.find("bad.txt: line 2: unknown event kind 'jump'"), std::string::npos) << r.out;
}

TEST_F(RunnerTest, ARunPrintsASummaryAndStopsWhenTheScriptQuits) {
    // The level holds its clock at 0 until start; the start at frame 59 leaves 60 frames of play.
    const std::string script = file("quit.txt", "# stop early\n59 click start_btn\n119 quit\n");
    const RunResult r = vextral("--headless --scene 1 --seed 7 --input " + script + " " + dataDir());
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_NE(r.out.find("scene 1 (seed 7): 120 frames, 1.00 s of game time, 50 physics steps"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("player: {\"facing\":\"Right\""), std::string::npos) << r.out;
}

}  // namespace

namespace {

TEST_F(RunnerTest, LogLinesGoToTheDataFolderAndTheReport) {
    const nlohmann::json r = run("--scene 1 --frames 3", "0 click nosuch\n");
    EXPECT_NE(read("vextral.log").find("[error] click: no active interface entity named 'nosuch'"), std::string::npos);
    EXPECT_EQ(r["log"].back(), "error: click: no active interface entity named 'nosuch'");
}

}  // namespace
