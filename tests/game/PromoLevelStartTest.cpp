// The level start asks the promotion feed for one more interstitial image at every second start.
#include <mutex>

#include "GameWorld.h"
#include "LocalHttpServer.h"
#include "TestPictures.h"
#include "engine/core/Random.h"
#include "game/promo/Get_Data_From_Server.h"

namespace {

using game::Get_Data_From_Server;
using testing_support::LocalHttpServer;

class PromoLevelStartTest : public testing_support::ContentTest {};

TEST_F(PromoLevelStartTest, EverySecondLevelStartFetchesTheNextImage) {
    // Both are declared ahead of the server and so destroyed after it, because its handlers use
    // them by reference.
    std::mutex mutex;
    std::vector<std::string> images;
    std::map<std::string, LocalHttpServer::Handler> routes;
    for (int n = 1; n <= 8; ++n) {
        const std::string path = "/local/inst/" + std::to_string(n) + ".jpg";
        routes[path] = [&, path](int fd) {
            {
                std::lock_guard lock(mutex);
                images.push_back(path);
            }
            const auto png = testing_support::flatPng(4, 4);
            LocalHttpServer::reply(fd, 200, std::string(png.begin(), png.end()));
        };
    }
    LocalHttpServer server(std::move(routes));
    // The settings must be in place before the scene with the feed is loaded, as they carry the
    // server's address.
    resources().addAsset("PromoSettings", R"({"type": "PromoSettings", "fields": {"local_accounts_server": ")" +
                                              server.url("/local") + R"("}})");
    resources().addScene("feed", R"({"entities": [{"name": "Feed", "components": [{"type": "Get_Data_From_Server"}]}]})");
    load("feed");
    step();
    const int first = Get_Data_From_Server::inst_random_no;
    const auto fetched = [&] {
        std::lock_guard lock(mutex);
        return images;
    };
    // Gives up after 2000 tries without failing; the comparisons that follow judge the result.
    const auto waitFor = [&](std::size_t count) {
        for (int i = 0; i < 2000 && fetched().size() < count; ++i) {
            step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    };
    waitFor(1);
    // Numbers run from 1 to 8 and wrap: after 3 comes 4, and after 8 comes 8 % 8 + 1 = 1.
    const std::string next = "/local/inst/" + std::to_string(first % 8 + 1) + ".jpg";
    load("1");
    // The extra steps give an unwanted request time to show up before the count is checked.
    step(20);
    EXPECT_EQ(fetched().size(), 1u) << "the first level start asks for nothing";
    load("1");
    waitFor(2);
    EXPECT_EQ(fetched(), (std::vector<std::string>{"/local/inst/" + std::to_string(first) + ".jpg", next}));
}

}  // namespace
