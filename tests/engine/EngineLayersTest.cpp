// The engine's layers: every include inside engine/ runs downward, and folders of one level (the services)
// never include each other. A new folder must be given its place here before it can be used.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Lower numbers sit lower; folders that share a number are siblings. The files at engine/'s root (the
// registration of every engine type) sit above everything.
const std::map<std::string, int> levels = {
    {"core", 0},  {"math", 1},      {"time", 2},  {"message", 3}, {"sequence", 4}, {"object", 5},
    {"data", 6},  {"input", 7},     {"world", 8}, {"physics", 9}, {"animation", 9}, {"ui", 9},
    {"audio", 9}, {"prefs", 9},     {"net", 9},   {"services", 9}, {"render", 9},  {"", 10},
};

// The folder of a path below engine/ ("" for a file at engine/'s root).
std::string folderOf(const fs::path& relative) {
    return std::distance(relative.begin(), relative.end()) > 1 ? relative.begin()->string() : "";
}

TEST(EngineLayersTest, EveryIncludeRunsDownward) {
    const fs::path engine = fs::path(VEXTRAL_SOURCE_DIR) / "engine";
    const std::regex include(R"(#include\s+"engine/([^"]+)\")");
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(engine)) {
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        ++files;
        const std::string from = folderOf(fs::relative(entry.path(), engine));
        ASSERT_TRUE(levels.count(from)) << "engine/" << from << " has no place among the layers";
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string source = text.str();
        for (std::sregex_iterator m(source.begin(), source.end(), include), end; m != end; ++m) {
            const std::string to = folderOf(fs::path((*m)[1].str()));
            ASSERT_TRUE(levels.count(to)) << entry.path() << " includes engine/" << (*m)[1] << " outside the layers";
            if (to == from) continue;
            EXPECT_LT(levels.at(to), levels.at(from)) << fs::relative(entry.path(), engine) << " includes engine/" << (*m)[1]
                                                       << ": " << (levels.at(to) == levels.at(from) ? "a sibling" : "a higher layer");
        }
    }
    EXPECT_GT(files, 100) << "the sources were found";
}

}  // namespace
