// The window is a module that the executable loads only to open a window: a headless run loads none of
// the window's libraries, and the module is taken from beside the executable or from the install
// layout's library folder, never from the working folder or the library search path.
#include <filesystem>
#include <fstream>
#include <vector>

#include "RunShell.h"
#include "RunVextral.h"

namespace {

namespace fs = std::filesystem;
using testing_support::RunResult;
using testing_support::runShell;

class WindowModuleTest : public testing_support::RunnerFixture {
protected:
    // Copies a built file to a path under the test's folder; returns the new path.
    fs::path place(const std::string& built, const std::string& relative) const {
        const fs::path to = dir_ / relative;
        fs::create_directories(to.parent_path());
        fs::copy_file(built, to, fs::copy_options::overwrite_existing);
        return to;
    }
    // A copy of the executable reads its own install layout's content, which these layouts lack.
    static std::string content() { return " --content " + std::string(VEXTRAL_CONTENT_DIR); }
    // Two frames of level 1 in an off-screen window (software GL, no sound device), started from the
    // folder `from` with `env` set; stdout and stderr together.
    RunResult windowRun(const fs::path& exe, const fs::path& from, const std::string& env = "") const {
        return runShell("cd " + from.string() + " && env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen LIBGL_ALWAYS_SOFTWARE=1 "
                        "SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 " + env + " timeout 60 " + exe.string() +
                        " --scene 1 --frames 2 " + dataDir() + content() + " 2>&1");
    }
};

TEST_F(WindowModuleTest, AHeadlessRunLoadsNoneOfTheWindowsLibraries) {
    // The dynamic loader names every file it loads, both those the executable needs and any opened later.
    const RunResult r = runShell("LD_DEBUG=files " + std::string(VEXTRAL_EXE) + " --headless --scene 1 --frames 2 " + dataDir() + " 2>&1");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    ASSERT_NE(r.out.find("file=libstdc++"), std::string::npos) << "the loader's names were not seen\n" << r.out;
    for (const char* library : {"vextral-window", "libSDL2", "libGL", "libX11", "libwayland", "libasound", "libpulse", "libfreetype"})
        EXPECT_EQ(r.out.find(library), std::string::npos) << library << " was loaded\n" << r.out;
}

TEST_F(WindowModuleTest, WithoutItsModuleTheExecutableStillRunsHeadlessAndRefusesAWindowWithTheReason) {
    const fs::path exe = place(VEXTRAL_EXE, "alone/vextral");
    EXPECT_EQ(runShell(exe.string() + " --help").exitCode, 0);
    const RunResult headless = runShell(exe.string() + " --headless --scene 1 --frames 2 " + dataDir() + content() + " 2>&1");
    EXPECT_EQ(headless.exitCode, 0) << headless.out;
    const RunResult window = windowRun(exe, dir_);
    EXPECT_EQ(window.exitCode, 2) << window.out;
    const fs::path real = fs::canonical(dir_);  // as the executable sees its own folder
    EXPECT_EQ(window.out, "vextral: cannot load the window: " + (real / "alone/vextral-window.so").string() +
                              ": cannot open shared object file: No such file or directory (nor is there one in " +
                              (real / "lib/vextral").string() + "); run with --headless\n");
}

TEST_F(WindowModuleTest, TheModuleIsFoundBesideTheExecutableOrInTheInstallLayoutOnly) {
    struct Case {
        const char* layout;
        std::string exe;                     // where the executable is copied
        std::vector<std::string> modules;    // where working modules are copied
        std::vector<std::string> damaged;    // where empty files take the module's name
        std::string link;                    // a symbolic link to the executable, run instead when given
        std::string from;                    // the working folder
        std::string env;
        int exitCode;
        std::string says;
    };
    const std::vector<Case> cases = {
        {"beside the executable", "a/build/vextral", {"a/build/vextral-window.so"}, {}, "", "a", "", 0, "window: 2 frames"},
        {"installed", "b/bin/vextral", {"b/lib/vextral/vextral-window.so"}, {}, "", "b", "", 0, "window: 2 frames"},
        {"beside the file a link names", "c/opt/vextral", {"c/opt/vextral-window.so"}, {}, "c/bin/vextral", "c", "", 0, "window: 2 frames"},
        {"in the working folder and on the library path", "d/bin/vextral", {"d/work/vextral-window.so"}, {}, "", "d/work",
         "LD_LIBRARY_PATH=" + (dir_ / "d/work").string(), 2, "No such file or directory"},
        {"damaged beside the executable, whole in the install layout", "e/bin/vextral", {"e/lib/vextral/vextral-window.so"},
         {"e/bin/vextral-window.so"}, "", "e", "", 2, (fs::canonical(dir_) / "e/bin/vextral-window.so").string() + ": "},
    };
    for (const Case& c : cases) {
        fs::path exe = place(VEXTRAL_EXE, c.exe);
        for (const auto& m : c.modules) place(VEXTRAL_WINDOW_MODULE, m);
        for (const auto& d : c.damaged) std::ofstream(dir_ / d).flush();
        if (!c.link.empty()) {
            fs::create_directories((dir_ / c.link).parent_path());
            fs::create_symlink(exe, dir_ / c.link);
            exe = dir_ / c.link;
        }
        const RunResult r = windowRun(exe, dir_ / c.from, c.env);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.layout << "\n" << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.layout << "\n" << r.out;
        if (c.exitCode != 0) {
            EXPECT_NE(r.out.find("; run with --headless\n"), std::string::npos) << c.layout << "\n" << r.out;
        }
    }
}

}  // namespace
