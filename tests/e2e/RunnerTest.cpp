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

#include <filesystem>
#include <fstream>

#include "engine/core/Text.h"
#include "engine/prefs/PrefStore.h"

namespace {

constexpr auto npos = std::string::npos;

// Text that is not UTF-8, as a file, a script line or a stored value might hold it.
struct NotUtf8 {
    const char* what;
    std::string bytes;
};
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
    EXPECT_EQ(r.out.find('\x1B'), npos) << what;
    EXPECT_EQ(engine::text::firstInvalidUtf8(log), npos) << what;
    EXPECT_EQ(log.find('\x1B'), npos) << what;
}

TEST_F(RunnerTest, ContentThatIsNotUtf8EndsTheRunNamingFileAndByte) {
    const auto content = dir_ / "content";
    std::filesystem::copy(VEXTRAL_CONTENT_DIR, content, std::filesystem::copy_options::recursive);
    const auto scene = content / "scenes" / "1.json";
    const std::string original = read("content/scenes/1.json");
    const std::size_t nameAt = original.find("\"Level\"") + 1;
    for (const NotUtf8& bad : notUtf8) {
        // UTF-16 is a whole file's encoding; the other faults sit in a name, or at the very end.
        std::string text = original;
        std::string expected;
        if (bad.bytes.find('\0') != npos) {
            std::string wide = bad.bytes.substr(0, bad.bytes.size() - 4);
            for (char c : original) wide += std::string{c, '\0'};
            text = wide;
            expected = bad.bytes[0] == '\xFF' ? "byte offset 0 (line 1, column 1): not UTF-8"
                                              : "byte offset 1 (line 1, column 2): a NUL byte";
        } else {
            const bool atEnd = std::string_view(bad.what).starts_with("sequence truncated");
            const std::size_t at = atEnd ? original.size() : nameAt;
            text.insert(at, bad.bytes);
            expected = "byte offset " + std::to_string(at + engine::text::firstInvalidUtf8(bad.bytes)) + " (line ";
        }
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
    EXPECT_NE(log.find("named '" + std::string(engine::text::quoteLimit, 'n') + "\xE2\x80\xA6' (5000 bytes)"), npos);
    EXPECT_EQ(log.find('\x1B'), npos);
    EXPECT_EQ(r["log"][r["log"].size() - 2], "error: click: no active interface entity named '\\x1b[2Jgone'");
}

TEST_F(RunnerTest, StoredTextThatIsNotUtf8IsShownWithReplacementCharacters) {
    for (const NotUtf8& bad : notUtf8) {
        {
            auto prefs = engine::PrefStore::open(dir_ / engine::PrefStore::fileName);
            ASSERT_TRUE(prefs->setString("PlayerName", bad.bytes)) << bad.what;
        }
        const nlohmann::json r = run("--scene 1 --frames 3");
        ASSERT_TRUE(r.contains("prefs")) << bad.what;
        const std::string shown = r["prefs"].value("PlayerName", "(missing)");
        EXPECT_EQ(engine::text::firstInvalidUtf8(shown), npos) << bad.what;
        // UTF-16 without its mark is valid UTF-8 (with NUL bytes): nothing in it needs replacing.
        if (engine::text::firstInvalidUtf8(bad.bytes) != npos) {
            EXPECT_NE(shown.find("\xEF\xBF\xBD"), npos) << bad.what << ": " << shown;
        }
    }
}

}  // namespace
