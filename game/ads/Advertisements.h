#pragma once
// The ads facade: one process-wide object in front of the simulated ad networks. It keeps the player's
// advertising consent, mediates interstitials, banners and rewarded videos between the networks, and
// raises On_Show_Custom_Interstitial for the game's own house interstitial when no network has one ready
// and the device is online. Every request is recorded (and traced as `ad`) with what came of it.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/message/Multicast.h"
#include "game/meta/Singleton.h"

namespace engine {
class AdNetworks;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

// The networks an interstitial request may name, by their lower-case keys.
inline constexpr std::string_view adNetworkKeys[] = {"admob", "chartboost", "facebook", "heyzap", "applovin", "vendor"};
bool isAdNetworkKey(std::string_view key);

enum class BannerPosition { Bottom };
enum class BannerSize { Adaptive };

class Advertisements : public Singleton<Advertisements> {
public:
    using Closed = std::function<void()>;
    using RewardDone = std::function<void(bool completed, const std::string& network)>;

    // One request and what came of it: kind "interstitial", "house interstitial", "banner" or "rewarded";
    // result "shown", "hidden", "none", "completed", "skipped" or "failed".
    struct Record {
        std::string kind, network, result;
    };

    // The house interstitial listens here while it is active.
    static engine::Multicast<> On_Show_Custom_Interstitial;

    static Advertisements& Instance(engine::World& world) { return *mInstance(world); }

    void initialise();
    void setConsent(bool accept);
    bool consentWasSet();

    void showInterstitial(Closed closed = {});
    void showInterstitial(std::string_view network, Closed closed);
    bool interstitialReady(std::string_view network);
    void showCustomInterstitial();

    void showBanner(BannerPosition position = BannerPosition::Bottom, BannerSize size = BannerSize::Adaptive);
    void hideBanner();
    bool bannerOnScreen();

    bool rewardedVideoReady();
    void showRewardedVideo(RewardDone done);

    const std::vector<Record>& records() const { return records_; }

    static void reflect(engine::TypeBuilder<Advertisements>& t);

private:
    engine::AdNetworks& networks();
    bool online() const;
    void record(std::string kind, std::string network, std::string result);

    std::vector<Record> records_;
};

}  // namespace game
