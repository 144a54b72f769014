/*
 * Passes ad requests to the engine's networks and keeps a record of the outcome. An interstitial
 * falls back in steps: the named network first, then the house interstitial if no network is ready
 * and the device is online, otherwise whatever network the engine chooses. The house interstitial
 * is not drawn here but announced through a static event to its listeners. Consent lives in the
 * saved preferences, from where initialise passes an earlier answer on to the networks.
 */
#include "game/ads/Advertisements.h"

#include <algorithm>

#include "engine/core/Resets.h"
#include "engine/core/Trace.h"
#include "engine/data/Reflect.h"
#include "engine/net/Reachability.h"
#include "engine/prefs/PrefStore.h"
#include "engine/services/AdNetworks.h"
#include "game/meta/SavedKeys.h"

namespace game {

engine::Multicast<> Advertisements::On_Show_Custom_Interstitial;

namespace {
// Runs during static initialisation, for the sake of the registration alone. The listeners are
// static and outlive the instance, so the reset has to clear them separately.
[[maybe_unused]] const bool registered = engine::resets::add("Advertisements", [] {
    Advertisements::resetInstance();
    Advertisements::On_Show_Custom_Interstitial.clear();
});

constexpr const char* houseNetwork = "house";
}  // namespace

bool isAdNetworkKey(std::string_view key) {
    return std::find(std::begin(adNetworkKeys), std::end(adNetworkKeys), key) != std::end(adNetworkKeys);
}

void Advertisements::reflect(engine::TypeBuilder<Advertisements>&) {}

engine::AdNetworks& Advertisements::networks() { return engine::AdNetworks::of(world()); }

bool Advertisements::online() const { return engine::networkReachability() != engine::NetworkReachability::NotReachable; }

// The trace copies the strings before they are moved into the record; in the opposite order it
// would log moved-from values.
void Advertisements::record(std::string kind, std::string network, std::string result) {
    engine::trace::event("ad", {{"kind", kind}, {"network", network}, {"result", result}});
    records_.push_back({std::move(kind), std::move(network), std::move(result)});
}

void Advertisements::initialise() {
    engine::AdNetworks& ads = networks();
    ads.initialise();
    // A consent stored on an earlier launch reaches the networks as well as one given just now.
    if (consentWasSet()) ads.setConsent(keys::readInt(world().prefs(), keys::user_consent) == 1);
}

// Stores 1 for yes and 2 for no. A refusal therefore also leaves a key behind, which consentWasSet
// takes as an answer, and initialise reads the 2 back as false.
void Advertisements::setConsent(bool accept) {
    world().prefs().setInt(keys::user_consent, accept ? 1 : 2);
    networks().setConsent(accept);
}

bool Advertisements::consentWasSet() { return world().prefs().hasKey(keys::user_consent); }

bool Advertisements::interstitialReady(std::string_view network) { return networks().interstitialReady(network); }

void Advertisements::showCustomInterstitial() {
    // A run without ads shows none of its own either.
    if (!online() || networks().switchedOff()) {
        record("house interstitial", houseNetwork, "none");
        return;
    }
    record("house interstitial", houseNetwork, "shown");
    On_Show_Custom_Interstitial.raise();
}

void Advertisements::showInterstitial(Closed closed) {
    engine::AdNetworks& ads = networks();
    // Offline, the house interstitial is passed over and the networks are still asked; if they
    // choose none, the request ends as 'none'.
    if (!ads.anyInterstitialReady() && online()) {
        showCustomInterstitial();
        return;
    }
    const std::string chosen = ads.chooseInterstitial();
    if (chosen.empty() || !ads.showInterstitial(chosen, std::move(closed))) {
        record("interstitial", "", "none");
        return;
    }
    record("interstitial", chosen, "shown");
}

void Advertisements::showInterstitial(std::string_view network, Closed closed) {
    engine::AdNetworks& ads = networks();
    // The callback is copied here, not moved, because the fallback at the end still needs it. If
    // 'admob' cannot show but another network is ready, that call picks the network and records
    // its name instead of 'admob'.
    if (ads.showInterstitial(network, closed)) {
        record("interstitial", std::string(network), "shown");
        return;
    }
    if (!ads.anyInterstitialReady() && online()) {
        showCustomInterstitial();
        return;
    }
    showInterstitial(std::move(closed));
}

void Advertisements::showBanner(BannerPosition, BannerSize) {
    // The engine's networks pass over a banner that fails to load and take the next by the same rule.
    const std::string shown = networks().showBanner();
    record("banner", shown, shown.empty() ? "none" : "shown");
}

void Advertisements::hideBanner() {
    engine::AdNetworks& ads = networks();
    // The name is read before hiding, while the banner is still up, so that the record can carry
    // it. An empty name means there was no banner, and nothing is recorded.
    const std::string was = ads.bannerNetwork();
    ads.hideBanner();
    if (!was.empty()) record("banner", was, "hidden");
}

bool Advertisements::bannerOnScreen() { return networks().bannerOnScreen(); }

// Loaded, not free to play: a level's end shows the success panel under its interstitial, and the
// panel's reward button must not hide because of it.
bool Advertisements::rewardedVideoReady() { return networks().rewardedLoaded(); }

void Advertisements::showRewardedVideo(RewardDone done) {
    engine::AdNetworks& ads = networks();
    const std::string chosen = ads.chooseRewarded();
    if (chosen.empty()) {
        record("rewarded", "", "none");
        return;
    }
    // The video may end after the facade is gone, so the callback holds a Ref and records only if
    // it still resolves. The caller's done runs in either case.
    engine::Ref<Advertisements> self = this;
    ads.showRewarded(chosen, [self, done = std::move(done)](bool completed, const std::string& network) {
        if (Advertisements* facade = self.get()) {
            const engine::AdNetworks::Network* n = facade->networks().network(network);
            // The callback says only whether the video was completed. What tells a failure from a
            // skip is the network's configured outcome, and an unknown network counts as skipped.
            const bool failed = n && n->settings.rewardOutcome == engine::RewardOutcome::Failed;
            facade->record("rewarded", network, completed ? "completed" : failed ? "failed" : "skipped");
        }
        if (done) done(completed, network);
    });
}

}  // namespace game
