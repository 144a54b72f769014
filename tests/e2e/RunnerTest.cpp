// The vextral executable, run headless as a player or a script would run it.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

struct RunResult {
    int exitCode;
    std::string out;  // stdout and stderr together
};

RunResult vextral(const std::string& args) {
    const std::string cmd = std::string(VEXTRAL_EXE) + " " + args + " 2>&1";
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return {-1, "popen failed"};
    std::string out;
    std::array<char, 4096> buf{};
    while (std::size_t n = fread(buf.data(), 1, buf.size(), pipe)) out.append(buf.data(), n);
    const int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

class RunnerTest : public ::testing::Test {
protected:
    RunnerTest() {
        dir_ = fs::temp_directory_path() / ("vextral-e2e-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    ~RunnerTest() override { fs::remove_all(dir_); }
    std::string dataDir() const { return "--data-dir " + dir_.string(); }
    std::string file(const std::string& name, const std::string& text) const {
        const fs::path p = dir_ / name;
        std::ofstream(p) << text;
        return p.string();
    }
    fs::path dir_;
};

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
    const RunResult r = vextral("--headless --scene demo --input " + script + " " + dataDir());
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.out.find("bad.txt: line 2: unknown event kind 'jump'"), std::string::npos) << r.out;
}

TEST_F(RunnerTest, DemoRunPrintsASummaryAndStopsWhenTheScriptQuits) {
    const std::string script = file("quit.txt", "# stop early\n119 quit\n");
    const RunResult r = vextral("--headless --scene demo --seed 7 --input " + script + " " + dataDir());
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_NE(r.out.find("scene demo (seed 7): 120 frames, 2.00 s of game time, 100 physics steps"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("an orb expired"), std::string::npos) << r.out;
}

}  // namespace
