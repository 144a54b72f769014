/*
 * Simulates ad networks against the real-time clock. initialise copies the settings into one
 * record per network, and the ready and choose queries read those records. A show call for a
 * full-screen ad fills showing_, which makes every network count as not ready until the ad closes.
 * It closes from afterInput once its time is up, or sooner through closeShowing; both go through
 * finish, which sets the reload time and then runs the callback.
 */
#include "engine/services/AdNetworks.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/data/Reflect.h"
#include "engine/data/Resources.h"

namespace engine {

void AdNetworkSettings::reflect(TypeBuilder<AdNetworkSettings>& t) {
    t.field("key", &AdNetworkSettings::key)
        .field("interstitialReady", &AdNetworkSettings::interstitialReady)
        .field("bannerLoads", &AdNetworkSettings::bannerLoads)
        .field("rewardedReady", &AdNetworkSettings::rewardedReady)
        .field("rewardOutcome", &AdNetworkSettings::rewardOutcome)
        .field("interstitialSeconds", &AdNetworkSettings::interstitialSeconds, engine::atLeast(0.0))
        .field("rewardedSeconds", &AdNetworkSettings::rewardedSeconds, engine::atLeast(0.0))
        .field("reloadSeconds", &AdNetworkSettings::reloadSeconds, engine::atLeast(0.0))
        .field("percentage", &AdNetworkSettings::percentage, engine::within(0, 100));
}

void AdSettings::reflect(TypeBuilder<AdSettings>& t) {
    t.field("networks", &AdSettings::networks)
        .field("selection", &AdSettings::selection)
        .field("networkBanners", &AdSettings::networkBanners);
}

AdNetworks::AdNetworks(World& world) : world_(world), random_(Random::currentSeed(), 0xad) {}

double AdNetworks::now() const { return world_.time().realtimeAsDouble(); }

void AdNetworks::initialise(std::string_view settingsAsset) {
    const AdSettings* settings = world_.resources().asset<AdSettings>(settingsAsset);
    if (!settings) {
        log::warning("ads: no settings '" + std::string(settingsAsset) + "'; no network will have ads");
        // Empty settings still count as initialised, so the queries simply find no network.
        initialise(AdSettings{});
        return;
    }
    initialise(*settings);
}

// Rebuilds the list, which invalidates pointers handed out by network() and forgets reload times.
// Each network starts with the consent given so far and a ready time of 0, so it need not wait
// before its first ad.
void AdNetworks::initialise(const AdSettings& settings) {
    settings_ = settings;
    networks_.clear();
    for (const AdNetworkSettings& s : settings.networks) networks_.push_back({s, consent_, true, 0, 0});
    initialised_ = true;
}

void AdNetworks::setConsent(bool accepted) {
    // Kept apart from the networks too, so that consent given before initialise reaches those
    // created later.
    consent_ = accepted;
    for (Network& n : networks_) n.consent = accepted;
}

AdNetworks::Network* AdNetworks::network(std::string_view key) {
    auto it = std::find_if(networks_.begin(), networks_.end(), [&](const Network& n) { return n.settings.key == key; });
    return it == networks_.end() ? nullptr : &*it;
}

bool AdNetworks::ready(const Network& n, AdKind kind) const { return !showing_ && loaded(n, kind); }

// Banners have no reload time; they depend on the network's own flag and on the switch shared by
// all networks.
bool AdNetworks::loaded(const Network& n, AdKind kind) const {
    if (!n.initialised || switchedOff_) return false;
    switch (kind) {
        case AdKind::Interstitial: return n.settings.interstitialReady && now() >= n.interstitialReadyAt;
        case AdKind::Rewarded: return n.settings.rewardedReady && now() >= n.rewardedReadyAt;
        case AdKind::Banner: return settings_.networkBanners && n.settings.bannerLoads;
    }
    return false;
}

bool AdNetworks::interstitialReady(std::string_view key) const {
    auto it = std::find_if(networks_.begin(), networks_.end(), [&](const Network& n) { return n.settings.key == key; });
    return it != networks_.end() && ready(*it, AdKind::Interstitial);
}

bool AdNetworks::anyInterstitialReady() const {
    return std::any_of(networks_.begin(), networks_.end(), [&](const Network& n) { return ready(n, AdKind::Interstitial); });
}

bool AdNetworks::rewardedReady() const {
    return std::any_of(networks_.begin(), networks_.end(), [&](const Network& n) { return ready(n, AdKind::Rewarded); });
}

bool AdNetworks::rewardedLoaded() const {
    return std::any_of(networks_.begin(), networks_.end(), [&](const Network& n) { return loaded(n, AdKind::Rewarded); });
}

// Picks among the ready networks, by weight unless the order rule applies. Weights need not add up
// to 100. With 20, 30 and 50 and a draw of 45, the first leaves 25 and the second leaves -5, so
// the second is chosen. A network with weight 0 is passed over in the draw.
std::string AdNetworks::choose(AdKind kind, const std::string& exclude) {
    std::vector<const Network*> candidates;
    for (const Network& n : networks_)
        if (n.settings.key != exclude && ready(n, kind)) candidates.push_back(&n);
    if (candidates.empty()) return {};
    int total = 0;
    for (const Network* n : candidates) total += std::max(n->settings.percentage, 0);
    // When no candidate has a weight there is nothing to draw from, so the first in order is used.
    if (settings_.selection == AdSelection::Order || total <= 0) return candidates.front()->settings.key;
    auto pick = static_cast<int>(random_.below(static_cast<std::uint32_t>(total)));
    for (const Network* n : candidates) {
        pick -= std::max(n->settings.percentage, 0);
        if (pick < 0) return n->settings.key;
    }
    return candidates.back()->settings.key;
}

std::string AdNetworks::chooseInterstitial() { return choose(AdKind::Interstitial); }
std::string AdNetworks::chooseRewarded() { return choose(AdKind::Rewarded); }

// On false nothing has changed and closed will not be called.
bool AdNetworks::showInterstitial(std::string_view key, std::function<void()> closed) {
    Network* n = network(key);
    if (!n || !ready(*n, AdKind::Interstitial)) return false;
    showing_ = Showing{n->settings.key, AdKind::Interstitial, now() + n->settings.interstitialSeconds};
    interstitialClosed_ = std::move(closed);
    shown_.push_back({n->settings.key, AdKind::Interstitial, now()});
    return true;
}

// While a full-screen ad is up no network is ready, so a call then returns empty and clears the
// current banner.
std::string AdNetworks::showBanner() {
    // Networks whose banner fails to load are passed over, so the order rule picks the next one.
    banner_ = choose(AdKind::Banner);
    if (!banner_.empty()) shown_.push_back({banner_, AdKind::Banner, now()});
    return banner_;
}

void AdNetworks::hideBanner() { banner_.clear(); }

bool AdNetworks::showRewarded(std::string_view key, std::function<void(bool, const std::string&)> done) {
    Network* n = network(key);
    if (!n || !ready(*n, AdKind::Rewarded)) return false;
    // A video that fails to play closes at once, unrewarded.
    const double length = n->settings.rewardOutcome == RewardOutcome::Failed ? 0 : n->settings.rewardedSeconds;
    // Even with length 0 the ad stays up until the next afterInput, so done is not called from
    // inside this function.
    showing_ = Showing{n->settings.key, AdKind::Rewarded, now() + length};
    rewardedDone_ = std::move(done);
    shown_.push_back({n->settings.key, AdKind::Rewarded, now()});
    return true;
}

void AdNetworks::closeShowing() {
    if (showing_) finish(true);
}

// Requires showing_ to hold an ad; both callers check it first.
void AdNetworks::finish(bool closedEarly) {
    const Showing was = *showing_;
    showing_.reset();
    // Null if initialise has since replaced the networks with a set lacking this key. The callback
    // still runs, and a rewarded video then counts as not completed.
    Network* n = network(was.network);
    const double reload = n ? now() + n->settings.reloadSeconds : now();
    // State is settled before the callback, which may well ask for the next ad.
    if (was.kind == AdKind::Interstitial) {
        if (n) n->interstitialReadyAt = reload;
        // The member is emptied before the call, so a callback that shows another ad can store its
        // own without it being overwritten afterwards.
        if (auto closed = std::exchange(interstitialClosed_, {})) closed();
        return;
    }
    if (n) n->rewardedReadyAt = reload;
    // A network set to Skipped plays its full length and still reports false.
    const bool completed = !closedEarly && n && n->settings.rewardOutcome == RewardOutcome::Completed;
    if (auto done = std::exchange(rewardedDone_, {})) done(completed, was.network);
}

void AdNetworks::afterInput(World&) {
    if (showing_ && now() + clockTolerance >= showing_->closesAt) finish(false);
}

}  // namespace engine
