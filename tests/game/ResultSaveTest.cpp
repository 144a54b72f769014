// A first clear's writes — the unlock, the coins, the power kills, the first end — are saved together: a
// process killed at any point of the save leaves all of them in the store or none.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Resets.h"
#include "engine/core/Trace.h"
#include "engine/data/Resources.h"
#include "engine/prefs/PrefStore.h"
#include "engine/world/World.h"
#include "game/enemies/GameManager.h"
#include "game/meta/game_data.h"
#include "game/registry.h"
#include "game/ui/IngameGui.h"

namespace {

namespace fs = std::filesystem;
using engine::PrefStore;

// Kills its own process at the `killAt`-th preference change the trace reports: the moment right after
// that change reached the store.
class KillAtChange final : public engine::trace::Sink {
public:
    explicit KillAtChange(int killAt) : killAt_(killAt) {}
    void write(std::string_view event, std::span<const engine::trace::Field>) override {
        if (event == "pref" && ++seen_ == killAt_) ::raise(SIGKILL);
    }

private:
    int killAt_;
    int seen_ = 0;
};

// In a child process: level 9, the newest unlocked, is cleared on the store in `file`, and the process is
// killed at the `killAt`-th change.
[[noreturn]] void clearLevelNineAndDie(const fs::path& file, int killAt) {
    engine::resets::runAll();
    game::registerGameTypes();
    engine::Resources resources;
    resources.addScene("level", R"({"entities": [{"name": "Gui", "tag": "Ingamegui", "components": [{"type": "IngameGui"}]}]})");
    auto prefs = PrefStore::open(file);
    engine::World world(resources, *prefs);
    game::game_data::Instance(world).level_no = 9;
    if (!world.scenes().loadNow("level")) ::_exit(3);
    world.runFrame(1.0 / 60.0);
    game::GameManager::total_enemies_killed = 4;
    KillAtChange killer(killAt);
    engine::trace::setSink(&killer);
    world.findComponent<game::IngameGui>()->game_ended(true);
    ::_exit(0);
}

TEST(ResultSaveTest, AFirstClearKilledWhileSavingIsSavedWholeOrNotAtAll) {
    const fs::path dir = fs::temp_directory_path() / ("vextral-result-save-" + std::to_string(::getpid()));
    const fs::path file = dir / PrefStore::fileName;
    // The clear changes four keys; a kill after the first of them must still find all four.
    for (int killAt = 1; killAt <= 4; ++killAt) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        {
            auto prefs = PrefStore::open(file);
            prefs->setInt("levels_unlocked", 9);
            prefs->setInt("total_coins", 10);
            prefs->setInt("Intant_Power_Kill", 1);
        }
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) clearLevelNineAndDie(file, killAt);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "kill at change " << killAt << ", status " << status;

        auto prefs = PrefStore::open(file);
        const bool saved = prefs->getInt("levels_unlocked") == 10;
        if (saved) {
            EXPECT_EQ(prefs->getInt("total_coins"), 70) << "kill at change " << killAt;
            EXPECT_EQ(prefs->getInt("Intant_Power_Kill"), 4) << "kill at change " << killAt;
            EXPECT_EQ(prefs->getInt("first_time"), 1) << "kill at change " << killAt;
        } else {
            EXPECT_EQ(prefs->getInt("levels_unlocked"), 9) << "kill at change " << killAt;
            EXPECT_EQ(prefs->getInt("total_coins"), 10) << "kill at change " << killAt;
            EXPECT_EQ(prefs->getInt("Intant_Power_Kill"), 1) << "kill at change " << killAt;
            EXPECT_FALSE(prefs->hasKey("first_time")) << "kill at change " << killAt;
        }
    }
    fs::remove_all(dir);
}

}  // namespace
