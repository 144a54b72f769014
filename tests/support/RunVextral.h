#pragma once
// Runs the real vextral executable, as a player or a script would, in a data folder of its own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "RunShell.h"

namespace testing_support {

// Stdout and stderr of the run together.
inline RunResult vextral(const std::string& args) { return runShell(std::string(VEXTRAL_EXE) + " " + args + " 2>&1"); }

class RunnerFixture : public ::testing::Test {
protected:
    RunnerFixture() {
        dir_ = std::filesystem::temp_directory_path() /
               ("vextral-e2e-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    ~RunnerFixture() override { std::filesystem::remove_all(dir_); }
    std::string dataDir() const { return "--data-dir " + dir_.string(); }
    std::string file(const std::string& name, const std::string& text) const {
        const auto p = dir_ / name;
        std::ofstream(p) << text;
        return p.string();
    }
    // A fresh install for the next run: the preference store goes, the rest of the folder stays. Runs
    // that must match start alike, since what a level shows first depends on what the store holds.
    void forgetTheStore() const {
        for (const auto& entry : std::filesystem::directory_iterator(dir_))
            if (entry.path().filename().string().rfind("prefs.sqlite", 0) == 0) std::filesystem::remove(entry.path());
    }
    std::string read(const std::string& name) const {
        std::ifstream in(dir_ / name);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Runs headless with a script and returns the report; a failed run fails the test.
    nlohmann::json run(const std::string& args, const std::string& script = "") {
        std::string input;
        if (!script.empty()) input = " --input " + file("script.txt", script);
        const std::string report = (dir_ / "report.json").string();
        const RunResult r = vextral("--headless --seed 5 " + dataDir() + input + " --report " + report + " " + args);
        EXPECT_EQ(r.exitCode, 0) << r.out;
        try {
            return nlohmann::json::parse(read("report.json"));
        } catch (const std::exception& e) {
            ADD_FAILURE() << "no report: " << e.what() << "\n" << r.out;
            return {};
        }
    }
    std::filesystem::path dir_;
};

}  // namespace testing_support
