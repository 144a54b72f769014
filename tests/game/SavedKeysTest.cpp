// The readers that create their key when absent, on a store whose file refuses every write.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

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

}  // namespace
