// --spawn: copies of templates placed in front of the player once a level has loaded, each told in the
// log with its name and place; bad requests stop the run before it starts.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "RunVextral.h"

namespace {

namespace fs = std::filesystem;
using testing_support::RunResult;
using testing_support::vextral;
using SpawnOptionTest = testing_support::RunnerFixture;

// The log line of a copy placed at the player's start (px, py, pz) + offset.
std::string placed(const std::string& templateName, const std::string& name, const nlohmann::json& start, double dx, double dz) {
    // The stream's default format gives six significant digits without trailing zeros, so a start
    // x of 0 with dx -1.5 reads "-1.5". The expected text matches only while the log prints
    // numbers the same way. Height takes no offset.
    std::ostringstream line;
    line << "info: --spawn " << templateName << ": '" << name << "' at (" << start[0].get<double>() + dx << ", "
         << start[1].get<double>() << ", " << start[2].get<double>() + dz << ")";
    return line.str();
}

TEST_F(SpawnOptionTest, CopiesStandAtThePlayersStartPlusTheOffsetEachWithANameOfItsOwn) {
    // The start panel holds the clock, so after two frames the player still stands where it started.
    const nlohmann::json r = run("--scene 1 --frames 2 --spawn DefendEffect --spawn DefendEffect@-1.5,0.5 --spawn Arena3@0,-30");
    // Fatal, because indexing a const json object with a key it lacks is undefined behaviour.
    ASSERT_TRUE(r.contains("player"));
    const nlohmann::json& start = r["player"]["position"];
    std::vector<std::string> lines;
    for (const auto& l : r["log"])
        if (l.get<std::string>().starts_with("info: --spawn")) lines.push_back(l);
    // Comparing whole lists checks the order of the requests and that no further spawn line was
    // logged. The request without @ is expected 2 to the side at x - 2, and the second
    // DefendEffect gets the name "DefendEffect 2".
    EXPECT_EQ(lines, (std::vector<std::string>{placed("DefendEffect", "DefendEffect", start, -2, 0),
                                               placed("DefendEffect", "DefendEffect 2", start, -1.5, 0.5),
                                               placed("Arena3", "Arena3", start, 0, -30)}));
}

TEST_F(SpawnOptionTest, APracticeTargetAndEnemiesStandWhereAskedInTheReportAndStartInTheTrace) {
    const std::string trace = (dir_ / "trace.jsonl").string();
    // With --no-waves the report's enemies are just the three asked for. Brawler@-3 gives X alone,
    // which leaves Z at 0.
    const nlohmann::json r = run("--scene 1 --no-waves --frames 2 --spawn Dummy --spawn Brawler@4,1 --spawn Brawler@-3 --trace " + trace);
    ASSERT_TRUE(r.contains("player"));
    const nlohmann::json& start = r["player"]["position"];
    struct Expected {
        const char* name;
        const char* templateName;
        float dx, dz;
    };
    // In the order of the requests, which the report and the trace must both keep, since the loop
    // below matches all three by index. Dummy has no offset of its own, so it expects the default
    // of -2, 0.
    const Expected expected[] = {{"Dummy", "Dummy", -2, 0}, {"Brawler", "Brawler", 4, 1}, {"Brawler 2", "Brawler", -3, 0}};
    ASSERT_EQ(r["enemies"].size(), std::size(expected)) << r["enemies"].dump();
    std::vector<std::string> spawns;
    std::istringstream lines(read("trace.jsonl"));
    // Each spawn event is folded into one string, such as "Brawler 2 of Brawler", so that name and
    // template are compared together.
    for (std::string line; std::getline(lines, line);)
        if (const auto event = nlohmann::json::parse(line); event["event"] == "spawn")
            spawns.push_back(event["unit"].get<std::string>() + " of " + event["template"].get<std::string>());
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const Expected& e = expected[i];
        const nlohmann::json& enemy = r["enemies"][i];
        EXPECT_EQ(enemy["name"], e.name);
        EXPECT_EQ(enemy["template"], e.templateName);
        // The start panel holds the clock, so nobody has moved yet.
        EXPECT_NEAR(enemy["position"][0].get<double>(), start[0].get<double>() + e.dx, 1e-5) << e.name;
        // The tolerance absorbs rounding between the sum made here and the position the game
        // reports.
        EXPECT_NEAR(enemy["position"][2].get<double>(), start[2].get<double>() + e.dz, 1e-5) << e.name;
        // The trace may hold fewer spawns than the report has enemies, so the index is checked
        // before it is used.
        ASSERT_LT(i, spawns.size());
        EXPECT_EQ(spawns[i], std::string(e.name) + " of " + e.templateName);
    }
}

// The run must still succeed and give a report: a scene without a player is no error, the request
// just leaves no spawn line.
TEST_F(SpawnOptionTest, ASceneWithoutAPlayerGetsNoCopies) {
    const nlohmann::json r = run("--scene preloading --frames 2 --spawn DefendEffect");
    for (const auto& l : r["log"]) EXPECT_FALSE(l.get<std::string>().starts_with("info: --spawn")) << l;
}

TEST_F(SpawnOptionTest, BadRequestsStopTheRunWithExitCode2AndTheReason) {
    // A template that is there but cannot be built: the copy of the content has one broken.
    const fs::path content = dir_ / "content";
    // Broken.json goes into a copy under the test's folder, so the real content stays untouched.
    // It is valid JSON with an unknown component type, so the template is found by name and fails
    // only when it is built.
    fs::copy(VEXTRAL_CONTENT_DIR, content, fs::copy_options::recursive);
    std::ofstream(content / "templates" / "Broken.json") << R"({"components": [{"type": "NoSuchComponent"}]})";

    // The message is matched as a part of the output, so most cases give only its beginning.
    struct Case {
        std::string spawn;
        std::string message;
    };
    for (const Case& c : {
             // The first two are well formed and fail on the name, with or without an offset. The
             // next six break the TEMPLATE@X,Z form: an empty name, an empty or non-numeric X, a
             // trailing comma, a third number, and nan, which number parsers commonly accept. Only
             // the first of them spells out the quoted request at the message's end. Broken passes
             // both checks and fails in the building, so its message stops before the detailed
             // reason.
             Case{"NoSuchTemplate", "vextral: --spawn: no template named 'NoSuchTemplate'"},
             Case{"NoSuchTemplate@1", "vextral: --spawn: no template named 'NoSuchTemplate'"},
             Case{"@1,2", "--spawn needs TEMPLATE, TEMPLATE@X or TEMPLATE@X,Z (X and Z in metres), not '@1,2'"},
             Case{"DefendEffect@", "--spawn needs TEMPLATE, TEMPLATE@X or TEMPLATE@X,Z"},
             Case{"DefendEffect@two", "--spawn needs TEMPLATE, TEMPLATE@X or TEMPLATE@X,Z"},
             Case{"DefendEffect@1,", "--spawn needs TEMPLATE, TEMPLATE@X or TEMPLATE@X,Z"},
             Case{"DefendEffect@1,2,3", "--spawn needs TEMPLATE, TEMPLATE@X or TEMPLATE@X,Z"},
             Case{"DefendEffect@nan", "--spawn needs TEMPLATE, TEMPLATE@X or TEMPLATE@X,Z"},
             Case{"Broken", "vextral: --spawn Broken: cannot spawn 'Broken': "},
         }) {
        // Calls vextral() directly, because the exit code and the raw output are wanted here
        // rather than a report.
        const RunResult r = vextral("--headless --scene 1 --frames 2 " + dataDir() + " --content " + content.string() +
                                    " --spawn " + c.spawn);
        EXPECT_EQ(r.exitCode, 2) << c.spawn << "\n" << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.spawn << "\n" << r.out;
    }
}

}  // namespace
