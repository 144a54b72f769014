// Every content file, mutated the ways a slip of the hand or a hostile file would: loading and building
// it never crashes and lets no exception out, and every failure is a content error naming the file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/core/Log.h"
#include "engine/core/Resets.h"
#include "engine/data/Resources.h"
#include "engine/input/InputBindings.h"
#include "engine/world/World.h"
#include "engine/prefs/PrefStore.h"
#include "game/core/GameSettings.h"
#include "game/promo/PromoSettings.h"
#include "game/registry.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Binary mode on both sides keeps the bytes exact, so a file can be restored as it was. A file
// that cannot be opened comes back as an empty text.
std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeText(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// Values are put in as a marker string, then the marker is replaced in the text, so a mutation can hold
// what a JSON value cannot (a number literal that overflows, raw bytes, nesting past any limit).
constexpr const char* marker = "\"@@fuzz@@\"";

class Mutator {
public:
    // One generator serves the whole run, so with a fixed seed each mutation depends on all the
    // draws before it: adding a content file changes what later files get.
    explicit Mutator(std::uint32_t seed) : rng_(seed) {}

    std::string operator()(const std::string& text) {
        // The zero byte needs the length given; built from a plain literal, that string would be
        // empty.
        static const std::vector<std::string> brokenBytes = {
            "\xE9", "\x80", "\xC0\xAF", "\xED\xA0\x80", "\xFF\xFE", std::string("\0", 1), "\xE2\x82"};
        static const std::vector<std::string> literals = {
            "1e999", "-1e400", "1e30", "-1e30", "-5", "0", "9223372036854775808", "4294967296", "-1",
            "3.5", "\"\"", "null", "true", "[]", "{}", "[[1, 2], {\"a\": 3}]", "\"\\u0000\\u001b[2J\""};
        switch (pick(7)) {
            // The cut can fall anywhere from 0 to the full length, so the file may come out empty
            // or unchanged.
            case 0: return text.substr(0, pick(text.size() + 1));
            case 1: return withValue(text, literals[pick(literals.size())]);
            case 2: {
                const std::size_t depth = pick(2) == 0 ? 150 : 100000;
                return withValue(text, std::string(depth, '[') + std::string(depth, ']'));
            }
            case 3: return withValue(text, "\"" + std::string(pick(2) == 0 ? 300 : 200000, 'x') + "\"");
            case 4: return withValue(text, "\"ab" + brokenBytes[pick(brokenBytes.size())] + "cd\"");
            case 5: {
                std::string out = text;
                out.insert(pick(out.size() + 1), brokenBytes[pick(brokenBytes.size())]);
                return out;
            }
            default: {
                std::string out = text;
                for (int i = 0; i < 4 && !out.empty(); ++i) out[pick(out.size())] = static_cast<char>(pick(256));
                return out;
            }
        }
    }

private:
    // The bounds are inclusive, and the check for 0 keeps n - 1 from wrapping to the largest
    // size_t.
    std::size_t pick(std::size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_); }

    // One value of the document (the whole document, a member or an element) replaced by `valueText`.
    std::string withValue(const std::string& text, const std::string& valueText) {
        Json doc = Json::parse(text, nullptr, true, /*ignore_comments=*/true);
        std::vector<Json*> nodes;
        std::function<void(Json&)> collect = [&](Json& j) {
            // The pointers stay valid because the document is left unchanged until all are
            // collected. The root goes in first, so it can be replaced as well.
            nodes.push_back(&j);
            if (j.is_structured())
                for (auto& child : j) collect(child);
        };
        collect(doc);
        *nodes[pick(nodes.size())] = "@@fuzz@@";
        std::string out = doc.dump(1);
        // The marker includes its quotes, so the whole string literal goes: {"a": "@@fuzz@@"}
        // becomes {"a": 1e999}, not {"a": "1e999"}.
        out.replace(out.find(marker), std::string(marker).size(), valueText);
        return out;
    }

    std::mt19937 rng_;
};

class ContentFuzzTest : public ::testing::Test {
protected:
    // Works on a copy, so the real content is never written to. The process id keeps runs at the
    // same time apart, and a leftover folder of that name is removed first.
    ContentFuzzTest() : dir_(fs::temp_directory_path() / ("vextral-fuzz-" + std::to_string(::getpid()))) {
        fs::remove_all(dir_);
        fs::copy(VEXTRAL_CONTENT_DIR, dir_, fs::copy_options::recursive);
    }
    ~ContentFuzzTest() override { fs::remove_all(dir_); }

    // Loads the content folder and builds the file the way the game uses its kind; false on failure.
    bool loadAndBuild(const fs::path& file, const engine::LogCapture& log) {
        // Each call runs the resets, then registers the types again, and reads through a new
        // Resources, so that an earlier load does not hide the mutated file.
        engine::resets::runAll();
        game::registerGameTypes();
        engine::Resources resources(dir_);
        auto prefs = engine::PrefStore::inMemory();
        engine::World world(resources, *prefs);
        const std::string name = file.stem().string();
        // The first part of the relative path: scenes/main_menu.json gives "scenes", while
        // build.json at the top gives its own name.
        const std::string kind = fs::relative(file, dir_).begin()->string();
        if (kind == "build.json") return !log.contains("build.json");  // the store reports it and goes on
        if (kind == "templates") return world.spawn(name) != nullptr;
        if (kind == "scenes") return world.scenes().loadNow(name);
        if (kind == "assets") {
            if (name == engine::InputBindings::assetName) return engine::InputBindings::load(resources) != nullptr;
            if (name == game::PromoSettings::assetName) return resources.asset<game::PromoSettings>(name) != nullptr;
            return resources.asset<game::GameSettings>(name) != nullptr;
        }
        // Any other folder is read as animator controllers. A content error is logged here so that
        // the caller finds the file name in the log, as for the other kinds; other exceptions pass
        // through and count as escapes.
        try {
            std::string path;
            engine::AnimatorController::read(resources.controllerJson(name, path), path);
            return true;
        } catch (const engine::ContentError& e) {
            engine::log::error(e.what());
            return false;
        }
    }

    fs::path dir_;
};

TEST_F(ContentFuzzTest, MutatedContentFailsAsContentErrorsNamingTheFile) {
    std::vector<fs::path> files;
    for (const auto& f : fs::recursive_directory_iterator(dir_))
        if (f.path().extension() == ".json") files.push_back(f.path());
    // Directory order is unspecified; without sorting, the fixed seed would not give the same
    // mutations to the same files.
    std::sort(files.begin(), files.end());
    // An empty or partial copy would otherwise pass with little or nothing tested.
    ASSERT_GE(files.size(), 10u);

    constexpr int mutationsPerFile = 12;
    Mutator mutate(20261223);
    for (const fs::path& file : files) {
        const std::string original = readText(file);
        {
            engine::LogCapture log;
            ASSERT_TRUE(loadAndBuild(file, log)) << file << " does not load unmutated: "
                                            << (log.lines().empty() ? "" : log.lines().back().text);
        }
        for (int i = 0; i < mutationsPerFile; ++i) {
            const std::string mutated = mutate(original);
            writeText(file, mutated);
            engine::LogCapture log;
            bool built = false;
            try {
                built = loadAndBuild(file, log);
            } catch (const std::exception& e) {
                ADD_FAILURE() << file << ": an exception escaped: " << e.what() << "\n" << mutated.substr(0, 300);
                continue;
            }
            // A mutated file may still be valid, so building it is no failure; only a failed load
            // has to name the file.
            if (!built) {
                EXPECT_TRUE(log.contains(file.string()))
                    << file << ": the failure does not name the file: "
                    << (log.lines().empty() ? "(nothing logged)" : log.lines().back().text) << "\n"
                    << mutated.substr(0, 300);
            }
        }
        // Put back before the next file, since loads share the folder and could otherwise trip
        // over this one's damage.
        writeText(file, original);
    }
}

}  // namespace
