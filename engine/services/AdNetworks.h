#pragma once
// Simulated ad networks for the game's ads facade to mediate. Each network has an interstitial, a banner
// and a rewarded video whose readiness and outcome come from the "AdSettings" asset of the content and
// can be changed by tests. Showing a full-screen ad holds it on screen for its length in real time (the
// game's clock is often stopped meanwhile), then calls back on the main thread; the frontend draws
// what is showing and may close it early. Networks are chosen in the settings' order, or at random by
// their percentages.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Random.h"
#include "engine/world/World.h"

namespace engine {

template <class T>
class TypeBuilder;

enum class RewardOutcome { Completed, Skipped, Failed };

struct AdNetworkSettings {
    std::string key;
    bool interstitialReady = true;
    bool bannerLoads = true;
    bool rewardedReady = true;
    RewardOutcome rewardOutcome = RewardOutcome::Completed;
    float interstitialSeconds = 3;
    float rewardedSeconds = 5;
    // A shown ad is ready again this long after it closes (real seconds).
    float reloadSeconds = 0;
    int percentage = 0;

    static void reflect(TypeBuilder<AdNetworkSettings>& t);
};

enum class AdSelection { Order, Percentages };

struct AdSettings {
    std::vector<AdNetworkSettings> networks;
    AdSelection selection = AdSelection::Order;
    bool networkBanners = true;

    static void reflect(TypeBuilder<AdSettings>& t);
};

enum class AdKind { Interstitial, Banner, Rewarded };

class AdNetworks : public WorldSystem {
public:
    struct Network {
        AdNetworkSettings settings;
        bool consent = false;
        bool initialised = false;
        double interstitialReadyAt = 0, rewardedReadyAt = 0;  // real time
    };
    struct Showing {
        std::string network;
        AdKind kind;
        double closesAt;  // real time
    };
    // One entry per ad shown, for tests and reports.
    struct Shown {
        std::string network;
        AdKind kind;
        double time;  // real time
    };

    explicit AdNetworks(World& world);
    static AdNetworks& of(World& world) { return world.system<AdNetworks>(); }

    // Reads the settings asset (its name is "AdSettings" unless given) and starts every network.
    void initialise(std::string_view settingsAsset = "AdSettings");
    void initialise(const AdSettings& settings);
    bool initialised() const { return initialised_; }
    void setConsent(bool accepted);
    // A run without ads (pictures of the game's own panels): no network has one, whatever the settings say.
    void switchOff() { switchedOff_ = true; }
    bool switchedOff() const { return switchedOff_; }

    const std::vector<Network>& networks() const { return networks_; }
    // nullptr for an unknown key.
    Network* network(std::string_view key);

    bool interstitialReady(std::string_view key) const;
    bool anyInterstitialReady() const;
    // The network that would show an interstitial, by the selection rule; empty when none is ready.
    std::string chooseInterstitial();
    bool showInterstitial(std::string_view key, std::function<void()> closed);

    // Tries the banner networks in selection order; the key of the one now on screen, or empty.
    std::string showBanner();
    void hideBanner();
    bool bannerOnScreen() const { return !banner_.empty(); }
    const std::string& bannerNetwork() const { return banner_; }

    bool rewardedReady() const;
    // A network has a rewarded video loaded, whether or not another ad holds the screen just now: what a
    // reward button offers, though the video can only play once the screen is free.
    bool rewardedLoaded() const;
    std::string chooseRewarded();
    bool showRewarded(std::string_view key, std::function<void(bool completed, const std::string& network)> done);

    const std::optional<Showing>& showing() const { return showing_; }
    // The player closed the ad: a rewarded video closed early counts as skipped.
    void closeShowing();
    const std::vector<Shown>& shown() const { return shown_; }

    void afterInput(World& world) override;

private:
    bool ready(const Network& n, AdKind kind) const;
    bool loaded(const Network& n, AdKind kind) const;
    std::string choose(AdKind kind, const std::string& exclude = {});
    void finish(bool closedEarly);
    double now() const;

    World& world_;
    std::vector<Network> networks_;
    AdSettings settings_;
    bool initialised_ = false;
    bool consent_ = false;
    bool switchedOff_ = false;
    std::string banner_;
    std::optional<Showing> showing_;
    std::function<void()> interstitialClosed_;
    std::function<void(bool, const std::string&)> rewardedDone_;
    std::vector<Shown> shown_;
    Pcg32 random_;
};

}  // namespace engine
