// tools/promo_server against the feed: the folder it makes and serves fills every list, picture and the
// country the way the game reads them.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "PromoFixture.h"
#include "game/promo/Get_Data_From_Server.h"

namespace {

using game::Get_Data_From_Server;
namespace fs = std::filesystem;

// The server as a child process on a free port; stopped by its own id.
class PromoServerProcess {
public:
    explicit PromoServerProcess(const fs::path& folder) {
        int out[2];
        if (::pipe(out) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            ::close(out[0]);
            const std::string script = std::string(VEXTRAL_SOURCE_DIR) + "/tools/promo_server/promo_server.py";
            ::execlp("python3", "python3", script.c_str(), folder.c_str(), "--port", "0", "--account", "acc", nullptr);
            ::_exit(127);
        }
        ::close(out[1]);
        FILE* first = ::fdopen(out[0], "r");
        char line[512] = {};
        if (first && std::fgets(line, sizeof line, first)) {
            const std::string text = line;
            // "serving FOLDER at http://127.0.0.1:PORT: ..."
            const auto start = text.find("http://");
            const auto end = text.find(':', text.find(':', start + 5) + 1);
            if (start != std::string::npos && end != std::string::npos) base_ = text.substr(start, end - start);
        }
        reader_ = first;
    }
    ~PromoServerProcess() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
        if (reader_) std::fclose(reader_);
    }
    const std::string& base() const { return base_; }

private:
    pid_t pid_ = -1;
    FILE* reader_ = nullptr;
    std::string base_;
};

class PromoServerToolTest : public testing_support::PromoTest {};

TEST_F(PromoServerToolTest, TheServedFeedFillsTheListsThePicturesAndTheCountry) {
    const fs::path folder = fs::temp_directory_path() / ("vextral-promo-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    PromoServerProcess server(folder);
    ASSERT_TRUE(server.base().starts_with("http://127.0.0.1:")) << server.base();
    configure(server.base());
    seedStartingAt(5);
    loadScene("feed", R"({"entities": [{"name": "Feed", "components": [{"type": "Get_Data_From_Server"}]}]})");
    step();
    Get_Data_From_Server& feed = *Get_Data_From_Server::find(world());
    feed.check_more_inst_images();
    ASSERT_TRUE(stepUntil([&] {
        return Get_Data_From_Server::inst_counter == 2 && Get_Data_From_Server::native_counter == 5 &&
               feed.dummy_inst_var == 4 && !feed.native_names[5].empty() && !feed.top_new_games_links[8].empty() &&
               world().prefs().getString("which_country", "") == "United States";
    })) << log_.lines().back().text;
    EXPECT_EQ(feed.inst_links[1], "https://play.google.com/store/apps/details?id=com.maker.nightkart");
    // Slot 2 is the sixth game, this one: the house interstitial keeps its scene's picture there.
    EXPECT_EQ(feed.inst_links[2], "https://play.google.com/store/apps/details?id=com.maker.vextral");
    EXPECT_EQ(feed.Inst_images[1]->width, 480);
    EXPECT_EQ(feed.native_names[1], "Rooftop Run");
    EXPECT_EQ(feed.native_images[1]->width, 96);
    EXPECT_FALSE(log_.contains("Promotion feed:"));
    fs::remove_all(folder);
}

}  // namespace
