// Hostile or broken promotion servers: every bad reply ends in the scene's fallback with a log line, and
// the house ads never wait for a download.
#include <atomic>
#include <functional>
#include <memory>

#include "PromoFixture.h"
#include "TestPictures.h"
#include "engine/core/Random.h"
#include "engine/ui/Widgets.h"
#include "game/promo/Custom_Interstitial.h"
#include "game/promo/Get_Data_From_Server.h"
#include "game/promo/Top_new_games.h"
#include "game/promo/native_icon_ad.h"

namespace {

using game::Get_Data_From_Server;
using testing_support::LocalHttpServer;
using Handler = LocalHttpServer::Handler;

std::string text(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// The lambda copies status, body and headers, so a handler outlives the temporaries it was built
// from; hostileCases() returns its handlers before any server exists to call them.
Handler replying(int status, std::string body, std::string headers = "") {
    return [=](int fd) { LocalHttpServer::reply(fd, status, body, headers); };
}

// Bitwise CRC-32 as PNG chunks use it: start from all ones, feed in each byte at the low end,
// invert the result. It must match the PNG rule exactly, or the picture of giantHeaderPng() could
// be refused for its checksum and its size would go untested.
std::uint32_t crc32(const std::string& bytes) {
    std::uint32_t c = 0xffffffffu;
    // Reading the bytes as unsigned char matters: a negative char would be sign-extended and
    // disturb the upper bits of c.
    for (unsigned char b : bytes) {
        c ^= b;
        // The term 0u - (c & 1u) is all ones when the low bit is set and zero otherwise, so the
        // constant is mixed in only for a one bit, without a branch.
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
    }
    return ~c;
}

// A real PNG whose header claims 65535 x 65535 pixels, its checksum mended so only the size is wrong.
std::string giantHeaderPng() {
    std::string png = text(testing_support::flatPng(4, 4));
    // Width and height are big-endian 32-bit fields at offsets 16 and 20. The explicit length 4 is
    // needed because the literal begins with a zero byte and would otherwise give an empty string.
    for (int at : {16, 20}) png.replace(static_cast<std::size_t>(at), 4, std::string("\0\0\xff\xff", 4));
    // The checksum covers the chunk type and its 13 data bytes, 4 + 13 = 17 bytes from offset 12.
    // It is stored right behind them, at 12 + 17 = 29, high byte first.
    const std::uint32_t crc = crc32(png.substr(12, 17));
    for (int i = 0; i < 4; ++i) png[static_cast<std::size_t>(29 + i)] = static_cast<char>(crc >> (24 - 8 * i));
    return png;
}

class PromoHostileTest : public testing_support::PromoTest {
protected:
    Get_Data_From_Server& startFeed(const std::string& base) {
        // The cap of 20000 bytes must stay below the 30000-byte body of the "image over the cap"
        // case. The developer page is the one the test of links without a usable game expects to
        // see opened.
        configure(base, R"(, "max_image_bytes": 20000, "developer_page": "https://maker.example/games")");
        seedStartingAt(1);
        loadScene("feed" + std::to_string(++scenes_), R"({"entities": [
            {"name": "Feed", "components": [{"type": "Get_Data_From_Server"}]},
            {"name": "Top", "components": [{"type": "Top_new_games"}]},
            {"name": "House", "components": [{"type": "Custom_Interstitial", "fields": {"inst_bg": "House/Ad",
                "inst_images": ["ad0", "ad1", "ad2", "ad3", "ad4"],
                "links": ["https://maker.example/0", "https://maker.example/1", "https://maker.example/2",
                          "https://maker.example/3", "https://maker.example/4"]}}],
             "children": [{"name": "Ad", "components": [{"type": "Image"}]}]}]})");
        step();
        return *Get_Data_From_Server::find(world());
    }
    void dropFeed() {
        if (Get_Data_From_Server* feed = Get_Data_From_Server::find(world())) world().destroy(&feed->entity());
        step();
        // The counters are static and outlive the destroyed feed, so a case would otherwise start
        // from the counts of the one before. The log is emptied last, so that an old line can't
        // satisfy the next wait.
        Get_Data_From_Server::resetCounters();
        log_.clear();
    }
    game::Custom_Interstitial& house() { return *world().find("House")->getComponent<game::Custom_Interstitial>(); }
    engine::Image& houseImage() { return *world().find("House/Ad")->getComponent<engine::Image>(); }

    int scenes_ = 0;
};

struct HostileCase {
    std::string label;
    std::string path;
    Handler handler;
    std::string logged;  // the line that says what went wrong
    // Set for a reply that trickles in until the test clears it; the server then hangs up short.
    std::shared_ptr<std::atomic<bool>> trickling = nullptr;
};

// The first interstitial of start 1 is image 1; its link is entry 0 of the list.
const std::string instList = "/local/inst/inst_links.html";
const std::string instImage = "/local/inst/1.jpg";
const std::string geo = "/geo/json/";

std::vector<HostileCase> hostileCases() {
    const std::string png = text(testing_support::flatPng(8, 8));
    // The test and the handler share this flag through the pointer, which keeps it alive for
    // whichever finishes last. It is atomic because the handler polls it while the test is still
    // stepping the world.
    auto trickling = std::make_shared<std::atomic<bool>>(true);
    return {
        {"list 404", instList, replying(404, "gone"), "interstitial link list failed"},
        {"list 500", instList, replying(500, "oops"), "interstitial link list failed"},
        {"HTML for a list", instList, replying(200, "<html><body>Moved</body></html>"), "refused a link of interstitials"},
        {"javascript: link", instList, replying(200, "javascript:alert(1)"), "refused a link of interstitials"},
        {"file: link", instList, replying(200, "file:///etc/passwd"), "refused a link of interstitials"},
        {"link with a space", instList, replying(200, "https://s.example/a b"), "refused a link of interstitials"},
        {"leading -", instList, replying(200, "-https://s.example/a"), "refused a link of interstitials"},
        {"country empty", geo, replying(200, ""), "the country reply is unusable"},
        {"country pretty-printed", geo, replying(200, "{\n  \"countryCode\": \"US\",\n  \"country\": \"United States\"\n}"),
         "the country reply is unusable"},
        {"country error-shaped", geo, replying(200, R"({"status":"fail","message":"invalid query"})"),
         "the country reply is unusable"},
        {"country 10 kB", geo, replying(200, R"({"countryCode":"US","country":")" + std::string(10000, 'x') + "\"}"),
         "the country reply is unusable"},
        {"truncated image", instImage, replying(200, png.substr(0, png.size() / 2)), "interstitial image 1 failed"},
        {"65535 x 65535 header", instImage, replying(200, giantHeaderPng()), "interstitial image 1 failed"},
        {"empty image body", instImage, replying(200, ""), "interstitial image 1 failed"},
        {"image over the cap", instImage, replying(200, std::string(30000, 'x')), "interstitial image 1 failed"},
        {"slow drip", instImage,
         [trickling](int fd) {
             // The header promises 1000 bytes but the body comes at one byte per 20 ms, about 20
             // seconds for all of it. The test clears the flag long before that, so the body ends
             // short of its stated length.
             LocalHttpServer::send(fd, "HTTP/1.1 200 X\r\nContent-Length: 1000\r\n\r\n");
             while (*trickling && LocalHttpServer::send(fd, "x")) std::this_thread::sleep_for(std::chrono::milliseconds(20));
         },
         "interstitial image 1 failed", trickling},
        {"too many redirects", instImage, replying(302, "", "Location: /local/inst/1.jpg\r\n"), "interstitial image 1 failed"},
        {"redirect to file://", instImage, replying(302, "", "Location: file:///etc/passwd\r\n"), "interstitial image 1 failed"},
    };
}

TEST_F(PromoHostileTest, EveryHostileReplyEndsInTheFallbackWithALogLine) {
    for (const HostileCase& c : hostileCases()) {
        SCOPED_TRACE(c.label);
        dropFeed();
        // A known country is stored beforehand so that the country cases can show that an unusable
        // reply leaves the old value alone.
        world().prefs().setString("which_country", "Japan");
        // The route under test comes first, so it wins over the well-behaved one of the same path.
        LocalHttpServer server({{c.path, c.handler},
                                {instList, replying(200, "https://s.example/details?id=com.maker.g1")},
                                {instImage, replying(200, text(testing_support::flatPng(8, 8)))},
                                {geo, replying(200, R"({"countryCode":"US","country":"United States"})")}});
        Get_Data_From_Server& feed = startFeed(server.url(""));
        if (c.trickling) {
            // While the picture still trickles in, the house interstitial shows at once, from the scene.
            step(10);
            house().Show_Custom_Interstitial();
            EXPECT_EQ(houseImage().sprite, "ad0");
            house().close_btn();
            *c.trickling = false;
        }
        // An ASSERT leaves the whole test function, so the first case without its log line also
        // ends the run of the remaining cases.
        ASSERT_TRUE(stepUntil([&] { return log_.contains(c.logged); })) << "no line '" << c.logged << "'";
        step(5);
        if (c.path == geo) {
            EXPECT_EQ(world().prefs().getString("which_country", ""), "Japan");
        }
        if (c.path == instList) {
            EXPECT_EQ(feed.linkOfSlot(1), "");
        }
        if (c.path == instImage) {
            // A failed image must neither fill its slot nor advance the counter, because the house
            // interstitial picks its entry by that counter.
            EXPECT_EQ(feed.imageOfSlot(1), nullptr);
            EXPECT_EQ(Get_Data_From_Server::inst_counter, 0);
        }
        // In the country cases the list and the image are well formed, so slot 1 may be complete
        // and the scene's picture can't be expected.
        if (c.path == geo) continue;
        // Without a link and an image of its slot the house interstitial keeps the scene's.
        house().Show_Custom_Interstitial();
        // The expected name follows the counter because in the list cases image 1 itself is good:
        // "ad1" if it has arrived, "ad0" if not. Even then the texture stays null, since the slot
        // has no link.
        EXPECT_EQ(houseImage().sprite, "ad" + std::to_string(Get_Data_From_Server::inst_counter));
        EXPECT_EQ(houseImage().texture, nullptr);
    }
}

TEST_F(PromoHostileTest, ALinkWithoutAGameOrPromotingThisGameOpensTheMakersPageInstead) {
    // The first link names no game at all, the second names this game. Both are accepted into the
    // feed's list, so the choice has to be made when the button is pressed.
    for (const std::string list : {"https://s.example/page", "https://s.example/details?id=com.maker.vextral"}) {
        SCOPED_TRACE(list);
        dropFeed();
        opened().clear();
        LocalHttpServer server({{instList, replying(200, list)}});
        Get_Data_From_Server& feed = startFeed(server.url(""));
        ASSERT_TRUE(stepUntil([&] { return !feed.top_new_games_links[1].empty(); }));
        // Every draw lands on slot 1 or on an empty slot: either way nothing of the feed is opened.
        for (int i = 0; i < 8; ++i) world().find("Top")->getComponent<game::Top_new_games>()->open_top_new_game();
        EXPECT_EQ(opened(), std::vector<std::string>(8, "https://maker.example/games"));
        EXPECT_TRUE(log_.contains("no game of the feed to open"));
    }
}

TEST_F(PromoHostileTest, AStalledIconIsSkippedAndTheChainGoesOn) {
    // Icon 1 gets a header promising 5000 bytes and then no body for three seconds. Icon 2 is
    // served properly, and icons 3 to 5 have no route.
    LocalHttpServer server({{"/local/acc/native/1.jpg", [](int fd) {
                                 LocalHttpServer::send(fd, "HTTP/1.1 200 X\r\nContent-Length: 5000\r\n\r\n");
                                 std::this_thread::sleep_for(std::chrono::seconds(3));
                             }},
                            {"/local/acc/native/2.jpg", replying(200, text(testing_support::flatPng(6, 6)))}});
    Get_Data_From_Server& feed = startFeed(server.url(""));
    // Waiting for the number and the log line together makes sure that the fifth icon has ended,
    // not merely begun, before the results are checked.
    ASSERT_TRUE(stepUntil([&] { return Get_Data_From_Server::native_random_no == 5 && log_.contains("icon 5 failed"); }));
    EXPECT_TRUE(log_.contains("icon 1 failed"));
    EXPECT_EQ(feed.native_images[1], nullptr);
    ASSERT_NE(feed.native_images[2], nullptr);
    // Only icon 2 counts as downloaded. It sits in slot 2, under its own number, and the failed
    // icon 1 leaves a gap instead of shifting the others down.
    EXPECT_EQ(Get_Data_From_Server::native_counter, 1);
}

}  // namespace
