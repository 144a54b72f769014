// The cross-promotion feed against a server on 127.0.0.1: which slots its lists and pictures fill, the
// country it stores, and the house interstitial built from what arrived.
#include <mutex>
#include <set>

#include "PromoFixture.h"
#include "TestPictures.h"
#include "engine/core/Random.h"
#include "engine/ui/Widgets.h"
#include "game/promo/Custom_Interstitial.h"
#include "game/promo/Get_Data_From_Server.h"

namespace {

using game::Custom_Interstitial;
using game::Get_Data_From_Server;
using testing_support::LocalHttpServer;

// Builds both the links the server sends and the ones the tests expect, so the two can't drift
// apart.
std::string storeLink(const std::string& package) { return "https://play.google.com/store/apps/details?id=" + package; }

// Image n of a set is n pixels wide, so a slot shows which number it holds.
std::string pngOfWidth(int width) {
    // The data is PNG although the server's paths end in .jpg, so a picture has to be read by its
    // content and not by its name.
    const auto bytes = testing_support::flatPng(width, 2);
    return {bytes.begin(), bytes.end()};
}

// A promotion server: eight interstitials g1..g8 (the link of g6 promotes this game) and what a test adds.
class FeedServer {
public:
    // The handlers made by routes() keep a pointer to this object and write to its members, so
    // those members must be alive before the server starts and until it has stopped.
    explicit FeedServer(std::map<std::string, LocalHttpServer::Handler> extra = {}) : server_(routes(std::move(extra))) {}
    std::string base() const { return server_.url(""); }
    std::vector<std::string> requested() {
        // Returns a copy made under the lock, because a handler may add a path while the test is
        // reading.
        std::lock_guard lock(mutex_);
        return requested_;
    }

private:
    std::map<std::string, LocalHttpServer::Handler> routes(std::map<std::string, LocalHttpServer::Handler> extra) {
        std::map<std::string, LocalHttpServer::Handler> r;
        std::string list;
        // Odd numbers are followed by a comma and even ones by a line break, so one list exercises
        // both separators.
        for (int n = 1; n <= 8; ++n) list += storeLink(n == 6 ? "com.maker.vextral" : "com.maker.g" + std::to_string(n)) + (n % 2 ? "," : "\r\n");
        r["/local/inst/inst_links.html"] = [list](int fd) { LocalHttpServer::reply(fd, 200, list); };
        for (int n = 1; n <= 8; ++n)
            r["/local/inst/" + std::to_string(n) + ".jpg"] = [n](int fd) { LocalHttpServer::reply(fd, 200, pngOfWidth(n)); };
        // Native pictures are 11 to 15 pixels wide and interstitials 1 to 8, so a picture that
        // ended up in the wrong set shows by its width.
        for (int n = 1; n <= 5; ++n)
            r["/local/acc/native/" + std::to_string(n) + ".jpg"] = [n](int fd) { LocalHttpServer::reply(fd, 200, pngOfWidth(10 + n)); };
        r["/geo/json/"] = [](int fd) { LocalHttpServer::reply(fd, 200, R"({"countryCode":"US","country":"United States"})"); };
        // Comes after the defaults, so a test's handler replaces the one of the same path, and
        // before the wrapping below, so its requests are recorded as well.
        for (auto& [path, handler] : extra) r[path] = std::move(handler);
        for (auto& [path, handler] : r)
            handler = [this, path, inner = std::move(handler)](int fd) {
                {
                    // The lock covers only the recording. It is released before the inner handler
                    // runs, so a handler that sleeps doesn't hold up the others or requested().
                    std::lock_guard lock(mutex_);
                    requested_.push_back(path);
                }
                inner(fd);
            };
        return r;
    }

    std::mutex mutex_;
    std::vector<std::string> requested_;
    // Declared last on purpose of order: members are destroyed in reverse, so the server goes
    // first, while the mutex and the list its handlers use still exist.
    LocalHttpServer server_;
};

class PromoFeedTest : public testing_support::PromoTest {
protected:
    Get_Data_From_Server& startFeed(int startNumber) {
        // Must come before the scene is loaded, because the feed draws its random start once it
        // runs. The seed makes that draw give startNumber.
        seedStartingAt(startNumber);
        loadScene("feed" + std::to_string(++scenes_), R"({"entities": [{"name": "Feed", "components": [{"type": "Get_Data_From_Server"}]}]})");
        step();
        return *Get_Data_From_Server::find(world());
    }
    // The number of the picture in each interstitial slot (0: none).
    static std::vector<int> imageNumbers(const Get_Data_From_Server& feed) {
        std::vector<int> out;
        for (const auto& p : feed.Inst_images) out.push_back(p ? p->width : 0);
        return out;
    }
    // Ends the feed of the process, for a case that starts another.
    void dropFeed() {
        // There may be no feed yet, as in the first round of a loop, and then only the counters
        // are reset.
        if (Get_Data_From_Server* feed = Get_Data_From_Server::find(world())) world().destroy(&feed->entity());
        step();
        // The counters are static and outlive the entity. Left as they were, they would make the
        // next feed look as if its slots were already filled.
        Get_Data_From_Server::resetCounters();
    }

private:
    // Gives each scene a name of its own when a test starts more than one feed.
    int scenes_ = 0;
};

TEST_F(PromoFeedTest, TheInterstitialListFillsFourSlotsFromTheRandomStartAndLaterImagesFollowIt) {
    FeedServer server;
    configure(server.base());
    Get_Data_From_Server& feed = startFeed(7);
    // The links of all four slots and the first picture arrive by themselves; the other pictures
    // have to be asked for.
    ASSERT_TRUE(stepUntil([&] { return feed.dummy_inst_var == 4 && Get_Data_From_Server::inst_counter == 1; }));
    EXPECT_EQ(feed.inst_links, (std::vector<std::string>{"", storeLink("com.maker.g7"), storeLink("com.maker.g8"),
                                                         storeLink("com.maker.g1"), storeLink("com.maker.g2")}));
    // Waits for one picture before asking for the next, so the requests don't overlap here.
    // Starting at 7 in a list of eight, the numbers wrap round: 7, 8, 1, 2. Slot 0 stays unused.
    for (int wanted = 2; wanted <= 4; ++wanted) {
        feed.check_more_inst_images();
        ASSERT_TRUE(stepUntil([&] { return Get_Data_From_Server::inst_counter == wanted; }));
    }
    EXPECT_EQ(imageNumbers(feed), (std::vector<int>{0, 7, 8, 1, 2}));
    // One request more than there are slots. The half second of steps after it gives a fifth
    // download time to reach the server, which must still have seen four.
    feed.check_more_inst_images();
    step(30);
    const auto asked = server.requested();
    EXPECT_EQ(std::count_if(asked.begin(), asked.end(), [](const std::string& p) { return p.starts_with("/local/inst/") && p.ends_with(".jpg"); }), 4);
}

TEST_F(PromoFeedTest, OverlappingImageRequestsStayWithinTheSlotsAndEachImageLandsInItsOwnLinksSlot) {
    // Image 8 comes late, so image 1, asked for after it, arrives first.
    FeedServer server({{"/local/inst/8.jpg", [](int fd) {
                            std::this_thread::sleep_for(std::chrono::milliseconds(300));
                            LocalHttpServer::reply(fd, 200, pngOfWidth(8));
                        }}});
    configure(server.base());
    Get_Data_From_Server& feed = startFeed(7);
    // Six requests without a step between them, more than the four slots can take, so the limit
    // has to hold while downloads are still on their way.
    for (int i = 0; i < 6; ++i) feed.check_more_inst_images();
    ASSERT_TRUE(stepUntil([&] { return Get_Data_From_Server::inst_counter == 4 && feed.dummy_inst_var == 4; }));
    // The counter has already reached 4; these steps would let a surplus download arrive and push
    // it further.
    step(30);
    EXPECT_EQ(Get_Data_From_Server::inst_counter, 4);
    ASSERT_EQ(feed.Inst_images.size(), 5u);
    EXPECT_EQ(imageNumbers(feed), (std::vector<int>{0, 7, 8, 1, 2}));
    // Checks the pairing rather than the order: the picture 8 pixels wide must stand beside the
    // link of g8, even though it was the last to arrive.
    for (int slot = 1; slot <= 4; ++slot)
        EXPECT_EQ(feed.linkOfSlot(slot), storeLink("com.maker.g" + std::to_string(imageNumbers(feed)[slot]))) << slot;
}

TEST_F(PromoFeedTest, IconListsFillLinksThenNamesAsFarAsTheyGo) {
    struct Case {
        std::string list;
        std::vector<std::string> links, names;
    };
    // The first list holds five links and then five names, separated by commas. The second ends
    // after three links, separated by line breaks, so the remaining links and all the names stay
    // empty. Index 0 is unused in both.
    const std::vector<Case> cases = {
        {"https://s.example/a,https://s.example/b,https://s.example/c,https://s.example/d,https://s.example/e,A,B,C,D,E",
         {"", "https://s.example/a", "https://s.example/b", "https://s.example/c", "https://s.example/d", "https://s.example/e"},
         {"", "A", "B", "C", "D", "E"}},
        {"https://s.example/a\nhttps://s.example/b\nhttps://s.example/c",
         {"", "https://s.example/a", "https://s.example/b", "https://s.example/c", "", ""},
         {"", "", "", "", "", ""}},
    };
    for (const Case& c : cases) {
        dropFeed();
        FeedServer server({{"/local/acc/native/native_links_acc.html", [&c](int fd) { LocalHttpServer::reply(fd, 200, c.list); }}});
        configure(server.base());
        Get_Data_From_Server& feed = startFeed(1);
        // All five pictures are awaited in both rounds, so the short list with its three links
        // must not keep the other two from loading.
        ASSERT_TRUE(stepUntil([&] { return !feed.native_links[1].empty() && Get_Data_From_Server::native_counter == 5; }));
        EXPECT_EQ(feed.native_links, c.links) << c.list;
        EXPECT_EQ(feed.native_names, c.names) << c.list;
        // The fifth native picture is 10 + 5 = 15 pixels wide, so slot 5 holds its own picture.
        EXPECT_EQ(feed.native_images[5]->width, 15);
    }
}

TEST_F(PromoFeedTest, ACompactCountryReplyIsStoredAndAFailedLookUpGivesTheFallbackCountry) {
    {
        FeedServer server;
        configure(server.base());
        startFeed(1);
        // It is the country's name that is stored, not the code that comes before it in the reply.
        ASSERT_TRUE(stepUntil([&] { return world().prefs().getString("which_country", "") == "United States"; }));
    }
    dropFeed();
    FeedServer failing({{"/geo/json/", [](int fd) { LocalHttpServer::reply(fd, 500, "down"); }}});
    configure(failing.base());
    startFeed(1);
    // Waits for the fallback's exact name, since the first half may have left its own country in
    // the preferences and a check for any value would pass too early.
    ASSERT_TRUE(stepUntil([&] { return world().prefs().getString("which_country", "") == "Pakistan"; }));
    EXPECT_TRUE(log_.contains("the country look-up failed"));
}

}  // namespace
