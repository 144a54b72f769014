#pragma once
// Worlds for the promotion feed: settings pointing at a local server, the device online, links recorded,
// and frames stepped until the downloads a test waits for have arrived.
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "GameWorld.h"
#include "LocalHttpServer.h"
#include "engine/core/Random.h"
#include "engine/net/Links.h"
#include "engine/net/Reachability.h"

namespace testing_support {

class PromoTest : public GameTest {
protected:
    PromoTest() {
        engine::setReachabilityOverride(engine::NetworkReachability::ReachableViaLocalArea);
        engine::links::setOpener(std::make_unique<engine::RecordingLinkOpener>());
    }
    ~PromoTest() override { engine::setReachabilityOverride(std::nullopt); }

    // The settings asset with the servers at `base` (and its "/local", "/global" and "/geo" paths). The
    // time limits are far beyond what a loaded machine keeps a local reply waiting: a test's bad replies
    // fail by what they send, never by a limit that scheduling happened to reach.
    void configure(const std::string& base, const std::string& extraFields = "") {
        resources().addAsset("PromoSettings", R"({"type": "PromoSettings", "fields": {
            "local_accounts_server": ")" + base + R"(/local", "global_accounts_server": ")" + base + R"(/global",
            "geolocation_service": ")" + base + R"(/geo", "account_code": "acc", "package_id": "com.maker.vextral",
            "sponsored_privacy_page": "https://partner.example/privacy", "timeout_seconds": 30, "stall_seconds": 30)" +
                                                 extraFields + "}}");
    }
    // Steps frames, letting the download threads run, until `done` holds. The deadline only guards a
    // hang: past the settings' limits every download has ended, by its reply or by those limits.
    bool stepUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(45);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    // Seeds the random generator so the feed's first draw picks interstitial `number` among 1..8.
    static void seedStartingAt(int number) {
        for (std::uint64_t s = 0;; ++s) {
            engine::Random::seed(s);
            if (engine::Random::range(1, 9) == number) return engine::Random::seed(s);
        }
    }
    std::vector<std::string>& opened() { return engine::links::recording()->opened; }
};

}  // namespace testing_support
