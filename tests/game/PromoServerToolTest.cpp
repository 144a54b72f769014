// tools/promo_server against the feed: the folder it makes and serves fills every list, picture and the
// country the way the game reads them.
#include <unistd.h>

#include <filesystem>

#include "PromoFixture.h"
#include "PromoServer.h"
#include "game/promo/Get_Data_From_Server.h"

namespace {

using game::Get_Data_From_Server;
namespace fs = std::filesystem;

class PromoServerToolTest : public testing_support::PromoTest {};

TEST_F(PromoServerToolTest, TheServedFeedFillsTheListsThePicturesAndTheCountry) {
    const fs::path folder = fs::temp_directory_path() / ("vextral-promo-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    testing_support::PromoServerProcess server(folder, "acc");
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
