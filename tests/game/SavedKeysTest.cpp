// The readers that create their key when absent, on a store whose file refuses every write.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Resets.h"
#include "engine/prefs/PrefStore.h"
#include "game/meta/SavedKeys.h"

namespace {

namespace fs = std::filesystem;
namespace keys = game::keys;

// A kernel limit on file sizes stands in for a full disk (it binds root too); it is set in a child
// process so nothing else of the test run meets it. The child answers what the readers returned.
TEST(SavedKeysTest, AReaderThatCannotCreateItsKeyReturnsTheValueItMeantToStore) {
    const fs::path dir = fs::temp_directory_path() / ("vextral-savedkeys-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        auto prefs = engine::PrefStore::open(dir / engine::PrefStore::fileName);
        signal(SIGXFSZ, SIG_IGN);
        const rlimit full{0, 0};
        if (setrlimit(RLIMIT_FSIZE, &full) != 0) _exit(2);
        const std::string answer = std::to_string(keys::readOrCreate(*prefs, keys::levels_unlocked, 1)) + " " +
                                   std::to_string(keys::readOrCreate(*prefs, keys::music_value, 0.5f)) + " " +
                                   std::to_string(keys::characterUnlocked(*prefs, 1)) + " " +
                                   std::to_string(prefs->hasKey(keys::levels_unlocked));
        _exit(::write(fds[1], answer.data(), answer.size()) == static_cast<ssize_t>(answer.size()) ? 0 : 3);
    }
    close(fds[1]);
    char buf[128];
    const ssize_t n = read(fds[0], buf, sizeof buf);
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    fs::remove_all(dir);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // The key was not stored (the last figure), yet each reader gives its first-run value.
    EXPECT_EQ(std::string(buf, n > 0 ? static_cast<std::size_t>(n) : 0), "1 0.500000 1 0");
}

// Values a reader cannot use: each is told once, the first-run value plays, and what is stored stays.
TEST(SavedKeysTest, AStoredValueTheGameCannotUseIsToldOnceAndTheFirstRunValuePlays) {
    engine::resets::runAll();
    auto prefs = engine::PrefStore::inMemory();
    engine::LogCapture log;
    prefs->setString(keys::total_coins, "lots");
    prefs->setInt(keys::levels_unlocked, -5);
    prefs->setString(keys::music_value, "loud");
    prefs->setFloat(keys::sound_value, 7.0f);
    prefs->setInt(keys::music, 3);
    prefs->setInt(keys::character_sel, 0);
    struct Case {
        const char* key;
        std::string read;
        std::string expected;
    };
    for (const Case& c : {Case{keys::total_coins, std::to_string(keys::readInt(*prefs, keys::total_coins)), "10"},
                          Case{keys::levels_unlocked, std::to_string(keys::readOrCreate(*prefs, keys::levels_unlocked, 1)), "1"},
                          Case{keys::music_value, std::to_string(keys::readFloat(*prefs, keys::music_value)), "1.000000"},
                          Case{keys::sound_value, std::to_string(keys::readOrCreate(*prefs, keys::sound_value, 0.5f)), "1.000000"},
                          Case{keys::music, keys::readString(*prefs, keys::music, "no"), "no"},
                          Case{keys::character_sel, std::to_string(keys::readOrCreate(*prefs, keys::character_sel, 1)), "1"}}) {
        EXPECT_EQ(c.read, c.expected) << c.key;
        EXPECT_EQ(log.count("the stored '" + std::string(c.key) + "' holds"), 1u) << c.key;
    }
    EXPECT_EQ(keys::readInt(*prefs, keys::total_coins), 10);
    EXPECT_EQ(log.count("the stored 'total_coins' holds"), 1u) << "told once a run";
    EXPECT_EQ(prefs->getString(keys::total_coins), "lots") << "what is stored is left alone";
    EXPECT_EQ(prefs->getInt(keys::levels_unlocked), -5);
    prefs->setInt(keys::total_coins, 777);
    EXPECT_EQ(keys::readInt(*prefs, keys::total_coins), 777) << "a usable value is read as it is";
}

}  // namespace
