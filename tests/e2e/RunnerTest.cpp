// The vextral executable, run headless as a player or a script would run it.
#include <sstream>
#include <string>

#include "RunShell.h"
#include "RunVextral.h"

namespace {

using testing_support::RunResult;
using testing_support::runShell;
using testing_support::vextral;
using RunnerTest = testing_support::RunnerFixture;

// Each line is measured without its newline, so 80 bytes is the longest that passes. The version
// check is for a prefix: `rfind` with position 0 can match only at the start, which leaves the
// number after the name free to change.
TEST_F(RunnerTest, HelpFitsATerminalAndVersionExitsCleanly) {
    const RunResult help = vextral("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("usage: vextral"), std::string::npos);
    std::istringstream lines(help.out);
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
    const RunResult version = vextral("--version");
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out.rfind("vextral ", 0), 0u);
}

// Each row runs the program once and looks for `message` as a substring of what it printed. In
// these rows 2 means the command line or an input was refused, 1 means an output could not be
// written, and 0 is a completed run, whose "message" is a piece of its report.
TEST_F(RunnerTest, CommandLinesAndOutputsEndWithTheirExitCodeAndAOneLineMessage) {
    struct Case {
        std::string args;
        int exitCode;
        std::string message;
        std::string stdoutTo = "";  // where standard output goes instead of the test; stderr stays
    };
    const std::string data = dataDir() + " ";
    // A one-frame run of a scene that loads, so in the rows built on it the failure comes from the
    // output options added after it. The trailing space lets a row append them directly.
    const std::string level = "--headless --scene 1 --frames 1 " + data;
    for (const Case& c : {
             Case{"--bogus", 2, "unknown option '--bogus'"},
             Case{"--bogus=3", 2, "unknown option '--bogus'"},
             Case{"stray", 2, "unexpected argument 'stray'"},
             Case{"-- --headless", 2, "unexpected argument '--headless'"},
             Case{"--headless=yes", 2, "--headless takes no value"},
             Case{"--scene", 2, "--scene needs a scene name"},
             Case{"--frames ten", 2, "--frames needs a whole number"},
             Case{"--frames=0", 2, "--frames needs at least 1 frame"},
             Case{"--dt 0", 2, "--dt needs a positive number"},
             Case{"--seconds 0", 2, "--seconds needs a positive number"},
             Case{"--headless --seconds 1e300", 2, "--seconds 1e+300 at --dt 0.016666666666666666 is more frames than a run can count"},
             Case{"--headless --dt 1e-300 --seconds 1", 2, "--seconds 1 at --dt 1e-300 is more frames than a run can count"},
             Case{"--platform windows", 2, "--platform needs desktop, android or ios"},
             Case{"--headless --screenshot shot.png", 2, "--screenshot needs a window; it cannot go with --headless"},
             Case{"--headless --record rec.txt", 2, "--record writes what is played in a window; it cannot go with --headless"},
             Case{"--record rec.txt --input script.txt", 2, "--record writes what is played in a window; it cannot go with --input"},
             Case{"--record rec.txt --bot", 2, "--record writes what is played in a window; it cannot go with --bot"},
             Case{"--record -", 2, "--record needs a file"},
             Case{"--headless --input /nonexistent/script.txt", 2, "cannot read input script /nonexistent/script.txt: No such file"},
             Case{"--headless --input " + dir_.string(), 2, "cannot read input script " + dir_.string() + ": not a regular file"},
             Case{"--headless --scene no_such_scene --frames 1 " + data, 2, "cannot load the scene"},
             Case{level + "--report /nonexistent/report.json", 1, "cannot write the report to /nonexistent/report.json"},
             Case{level + "--report -", 1, "cannot write the report to standard output: No space left on device", "/dev/full"},
             Case{level + "--trace /nonexistent/trace.jsonl", 1, "cannot write the trace to /nonexistent/trace.jsonl: No such file"},
             Case{level + "--trace /dev/full", 1, "cannot write the trace to /dev/full: No space left on device"},
             Case{level + "--trace -", 1, "cannot write the trace to standard output: No space left on device", "/dev/full"},
             Case{level + "--trace - --report -", 2, "--report - and --trace - cannot both write to standard output"},
             Case{"--help", 1, "cannot write to standard output: No space left on device", "/dev/full"},
             Case{"--version", 1, "cannot write to standard output: No space left on device", "/dev/full"},
             // GNU habits: values after '=', and '--' closing the options.
             Case{"--headless --scene=1 --frames=2 --seed=4 " + data + "--report=- --", 0, "\"frames\": 2"},
         }) {
        // The order of the redirections matters: `2>&1` first points stderr at the stream the test
        // reads, then `>` moves only stdout. Reversed, the error message would go to /dev/full
        // too, where each write fails for lack of space.
        const RunResult r = c.stdoutTo.empty() ? vextral(c.args)
                                               : runShell(std::string(VEXTRAL_EXE) + " " + c.args + " 2>&1 >" + c.stdoutTo);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.args << "\n" << r.out;
        if (c.exitCode != 0) {
            // A second message would put the last prefix at a later position than the first, and
            // the two searches would differ.
            EXPECT_EQ(r.out.find("vextral: "), r.out.rfind("vextral: ")) << "one message: " << r.out;
        }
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
    // No --frames or --seconds is given, so the script's quit ends the run. Frames count from 0,
    // and a quit on frame 119 therefore makes 120 frames.
    const RunResult r = vextral("--headless --scene 1 --seed 7 --input " + script + " " + dataDir());
    EXPECT_EQ(r.exitCode, 0) << r.out;
    // Only the 60 frames after the start click count as game time: 60 at 1/60 s make 1.00 s, and
    // 50 physics steps in that second are one per 0.02 s.
    EXPECT_NE(r.out.find("scene 1 (seed 7): 120 frames, 1.00 s of game time, 50 physics steps"), std::string::npos)
        << r.out;
    // This matches the beginning of the player's JSON, so key order and spacing matter here, while
    // the fields after `facing` are free to change.
    EXPECT_NE(r.out.find("player: {\"attackNum\":-1,\"facing\":\"Right\""), std::string::npos) << r.out;
}

// At 60 frames a second, 30 frames are over after 0.5 s and win against 1 s, while 1 s is over at
// frame 60, before 90. Nothing clicks start, so --seconds counts the run's frames and not the
// level's clock, which is still held at 0.
TEST_F(RunnerTest, SecondsAndFramesTogetherStopAtWhicheverComesFirst) {
    EXPECT_EQ(run("--scene 1 --frames 30 --seconds 1")["frames"], 30);
    EXPECT_EQ(run("--scene 1 --frames 90 --seconds 1")["frames"], 60);
}

TEST_F(RunnerTest, AStopSignalEndsTheRunCleanlyAndTheReportIsWritten) {
    for (const std::string signal : {"TERM", "INT"}) {
        // Without this the second pass could read the report left by the first and succeed
        // although its own run wrote none.
        std::filesystem::remove(dir_ / "report.json");
        // Far more frames than a second holds: only the signal ends this run.
        const RunResult r = runShell(std::string(VEXTRAL_EXE) + " --headless --scene 1 --frames 100000000 " + dataDir() +
                                     " --report " + (dir_ / "report.json").string() + " >/dev/null 2>&1 & p=$!; sleep 1; kill -" +
                                     signal + " $p; wait $p");
        EXPECT_EQ(r.exitCode, 0) << signal;
        // With exceptions turned off, an empty or half-written report parses to a discarded value,
        // so the assertion below can name the signal instead of the test ending in a throw.
        const nlohmann::json report = nlohmann::json::parse(read("report.json"), nullptr, false);
        ASSERT_FALSE(report.is_discarded()) << signal << ": no report";
        EXPECT_LT(report["frames"].get<std::uint64_t>(), 100000000u) << signal;
    }
}

}  // namespace

namespace {

// A click on an unknown name is logged and the run still gives its report. The same message has
// two forms: `[error] ` before it in the log file, `error: ` in the report's `log` array.
TEST_F(RunnerTest, LogLinesGoToTheDataFolderAndTheReport) {
    const nlohmann::json r = run("--scene 1 --frames 3", "0 click nosuch\n");
    EXPECT_NE(read("vextral.log").find("[error] click: no active interface entity named 'nosuch'"), std::string::npos);
    EXPECT_EQ(r["log"].back(), "error: click: no active interface entity named 'nosuch'");
}

}  // namespace

#include <filesystem>
#include <fstream>

#include "engine/core/Text.h"
#include "engine/prefs/PrefStore.h"

namespace {

// Also what `firstInvalidUtf8` is expected to return when it finds nothing invalid.
constexpr auto npos = std::string::npos;

// Text that is not UTF-8, as a file, a script line or a stored value might hold it.
struct NotUtf8 {
    // More than a label for failure messages: the content test recognizes the truncated sequence
    // by how this text begins and puts those bytes at the end of the file.
    const char* what;
    std::string bytes;
};
// The UTF-16 rows give their length because a string built from the bare literal would stop at the
// first NUL. The tests below tell these rows from the others by that NUL, so a new row holding one
// is treated as UTF-16.
const NotUtf8 notUtf8[] = {
    {"Latin-1 byte", "caf\xE9"},
    {"lone continuation byte", "a\x80z"},
    {"overlong encoding", "x\xC0\xAF"},
    {"encoded surrogate", "ab\xED\xA0\x80"},
    {"UTF-16 with its byte-order mark", std::string("\xFF\xFEh\0i\0", 6)},
    {"UTF-16 without a byte-order mark", std::string("h\0i\0", 4)},
    {"sequence truncated at the end", "ok\xE2\x82"},
};

// What leaves the program is UTF-8 without raw escape bytes, whatever the input held.
void expectCleanOutput(const RunResult& r, const std::string& log, const char* what) {
    EXPECT_EQ(engine::text::firstInvalidUtf8(r.out), npos) << what << "\n" << r.out;
    // 0x1B begins a terminal control sequence, so a raw one copied from a name could clear or
    // recolour the screen that shows the output.
    EXPECT_EQ(r.out.find('\x1B'), npos) << what;
    EXPECT_EQ(engine::text::firstInvalidUtf8(log), npos) << what;
    EXPECT_EQ(log.find('\x1B'), npos) << what;
}

// The scene is damaged in a copy of the content folder. Each pass starts again from the original
// text, so the faults do not add up and the expected offset depends on one row alone.
TEST_F(RunnerTest, ContentThatIsNotUtf8EndsTheRunNamingFileAndByte) {
    const auto content = dir_ / "content";
    std::filesystem::copy(VEXTRAL_CONTENT_DIR, content, std::filesystem::copy_options::recursive);
    const auto scene = content / "scenes" / "1.json";
    const std::string original = read("content/scenes/1.json");
    // The 1 steps over the opening quote, which puts the bad bytes inside the JSON string, at the
    // start of the name.
    const std::size_t nameAt = original.find("\"Level\"") + 1;
    for (const NotUtf8& bad : notUtf8) {
        // UTF-16 is a whole file's encoding; the other faults sit in a name, or at the very end.
        std::string text = original;
        std::string expected;
        if (bad.bytes.find('\0') != npos) {
            // Dropping the last four bytes, the sample letters, leaves just the byte-order mark (6
            // - 4 = 2 bytes) or nothing (4 - 4 = 0). The whole scene then follows with a NUL after
            // each byte, as little-endian UTF-16 stores ASCII.
            std::string wide = bad.bytes.substr(0, bad.bytes.size() - 4);
            for (char c : original) wide += std::string{c, '\0'};
            text = wide;
            // With the mark, byte 0 is already invalid. Without it, byte 0 is an ordinary ASCII
            // character and the first fault is the NUL at offset 1.
            expected = bad.bytes[0] == '\xFF' ? "byte offset 0 (line 1, column 1): not UTF-8"
                                              : "byte offset 1 (line 1, column 2): a NUL byte";
        } else {
            const bool atEnd = std::string_view(bad.what).starts_with("sequence truncated");
            const std::size_t at = atEnd ? original.size() : nameAt;
            text.insert(at, bad.bytes);
            // A row may begin with valid bytes: in "caf\xE9" the fault is at index 3, so the
            // file's fault is at `at` + 3. The text stops at "(line ", leaving the line number
            // unchecked.
            expected = "byte offset " + std::to_string(at + engine::text::firstInvalidUtf8(bad.bytes)) + " (line ";
        }
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the program opens it.
        std::ofstream(scene, std::ios::binary | std::ios::trunc) << text;
        const std::string report = (dir_ / "report.json").string();
        const RunResult r = vextral("--headless --scene 1 --frames 3 --content " + content.string() + " " + dataDir() +
                                    " --report " + report);
        EXPECT_EQ(r.exitCode, 2) << bad.what << "\n" << r.out;
        EXPECT_NE(r.out.find(scene.string() + ": byte offset"), npos) << bad.what << "\n" << r.out;
        EXPECT_NE(r.out.find(expected), npos) << bad.what << ": expected " << expected << "\n" << r.out;
        expectCleanOutput(r, read("vextral.log"), bad.what);
    }
}

TEST_F(RunnerTest, AScriptLineThatIsNotUtf8EndsTheRunWithItsLineNumber) {
    for (const NotUtf8& bad : notUtf8) {
        std::string script = "2 click start_btn\n5 click " + bad.bytes + "bad\n";
        std::string expected = "script.txt: line 2: byte ";
        if (bad.bytes.find('\0') != npos) {
            // A script saved as UTF-16: its first line already holds what is not UTF-8 text.
            script.clear();
            if (bad.bytes[0] == '\xFF') script = "\xFF\xFE";
            for (char c : std::string("2 click start_btn\n")) script += std::string{c, '\0'};
            expected = "script.txt: line 1: byte ";
        }
        const RunResult r = vextral("--headless --scene 1 --frames 10 --input " + file("script.txt", script) + " " +
                                    dataDir() + " --report " + (dir_ / "report.json").string());
        EXPECT_EQ(r.exitCode, 2) << bad.what << "\n" << r.out;
        EXPECT_NE(r.out.find(expected), npos) << bad.what << "\n" << r.out;
        expectCleanOutput(r, read("vextral.log"), bad.what);
    }
}

TEST_F(RunnerTest, ClickErrorsQuoteTheNameEscapedAndCut) {
    const std::string longName(5000, 'n');
    const nlohmann::json r = run("--scene 1 --frames 8", "2 click start_btn\n5 click \x1B[2Jgone\n6 click " + longName + "\n");
    const std::string log = read("vextral.log");
    EXPECT_NE(log.find("click: no active interface entity named '\\x1b[2Jgone'"), npos) << log;
    // The cut name keeps `quoteLimit` characters, then a UTF-8 ellipsis, and the closing note
    // gives the full length of 5000 bytes.
    EXPECT_NE(log.find("named '" + std::string(engine::text::quoteLimit, 'n') + "\xE2\x80\xA6' (5000 bytes)"), npos);
    EXPECT_EQ(log.find('\x1B'), npos);
    // The long name is clicked one frame later and logs the last entry, so this error is the one
    // before it.
    EXPECT_EQ(r["log"][r["log"].size() - 2], "error: click: no active interface entity named '\\x1b[2Jgone'");
}

TEST_F(RunnerTest, StoredTextThatIsNotUtf8IsShownWithReplacementCharacters) {
    for (const NotUtf8& bad : notUtf8) {
        {
            // The block drops the store's handle before the program is started on the stored
            // value.
            auto prefs = engine::PrefStore::open(dir_ / engine::PrefStore::fileName);
            ASSERT_TRUE(prefs->setString("PlayerName", bad.bytes)) << bad.what;
        }
        const nlohmann::json r = run("--scene 1 --frames 3");
        ASSERT_TRUE(r.contains("prefs")) << bad.what;
        // The fallback is valid text without a replacement character, so a missing key still fails
        // the check below for the rows that are invalid UTF-8.
        const std::string shown = r["prefs"].value("PlayerName", "(missing)");
        EXPECT_EQ(engine::text::firstInvalidUtf8(shown), npos) << bad.what;
        // UTF-16 without its mark is valid UTF-8 (with NUL bytes): nothing in it needs replacing.
        if (engine::text::firstInvalidUtf8(bad.bytes) != npos) {
            EXPECT_NE(shown.find("\xEF\xBF\xBD"), npos) << bad.what << ": " << shown;
        }
    }
}

}  // namespace
