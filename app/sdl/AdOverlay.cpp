/*
 * Shows a simulated network's ad as ordinary canvas widgets. On a frame where an ad or banner is
 * on screen and nothing has been built yet, update calls build, which creates the hidden-or-shown
 * parts once. Later updates just switch them on or off and rewrite their texts and progress bar.
 * The state comes from AdNetworks; the close button merely asks the networks to close the ad, and
 * the overlay disappears when a following update finds nothing showing.
 */
#include "app/sdl/AdOverlay.h"

#include <cmath>
#include <string>

#include "engine/services/AdNetworks.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Widgets.h"
#include "engine/world/World.h"

namespace app {

namespace {

// Above every panel of the game, so an ad covers what it covers and catches the touches on it.
constexpr int overlayOrder = 900;
const engine::Color adBackdrop{0.05f, 0.07f, 0.16f, 1};
const engine::Color adAccent{1.0f, 0.78f, 0.1f, 1};
const engine::Color adText{0.95f, 0.95f, 0.98f, 1};

engine::RectLayout* rectOf(engine::Entity* e, engine::Vec2 anchorMin, engine::Vec2 anchorMax, engine::Vec2 size, engine::Vec2 at = {}) {
    auto* rect = e->addComponent<engine::RectLayout>();
    rect->anchorMin = anchorMin;
    rect->anchorMax = anchorMax;
    rect->sizeDelta = size;
    rect->anchoredPosition = at;
    return rect;
}

// Centres the text's rectangle on its parent, shifted by at. The rectangle is 24 units taller than
// the font size, so size 36 gets a height of 60.
engine::Text* label(engine::World& world, engine::Entity* parent, const char* name, engine::Vec2 at, int size, bool bold) {
    engine::Entity* e = world.createEntity(name, parent);
    rectOf(e, {0.5f, 0.5f}, {0.5f, 0.5f}, {1800, static_cast<float>(size) + 24}, at);
    auto* text = e->addComponent<engine::Text>();
    text->fontSize = size;
    text->bold = bold;
    text->color = adText;
    return text;
}

// Rounds up, so a countdown reads 1 s until it has really run out: 0.2 gives "1 s", and a negative
// rest is held at "0 s".
std::string seconds(double s) { return std::to_string(static_cast<int>(std::ceil(std::max(s, 0.0)))) + " s"; }

}  // namespace

void AdOverlay::build(engine::World& world) {
    engine::Entity* root = world.createEntity("SimulatedAd");
    root->addComponent<engine::Canvas>()->sortingOrder = overlayOrder;
    rectOf(root, {0, 0}, {1, 1}, {0, 0});
    root->persist();
    root_ = root;

    // Anchored to the bottom edge from left to right, so the strip follows the canvas width and
    // keeps its height of 120.
    engine::Entity* banner = world.createEntity("Banner", root);
    rectOf(banner, {0, 0}, {1, 0}, {0, 120}, {0, 60});
    banner->addComponent<engine::Image>()->color = adBackdrop;
    bannerText_ = label(world, banner, "Label", {0, 0}, 36, true);
    bannerText_->color = adAccent;
    banner_ = banner;

    engine::Entity* full = world.createEntity("FullScreen", root);
    rectOf(full, {0, 0}, {1, 1}, {0, 0});
    full->addComponent<engine::Image>()->color = adBackdrop;
    title_ = label(world, full, "Title", {0, 160}, 96, true);
    title_->color = adAccent;
    title_->text = "SIMULATED AD";
    detail_ = label(world, full, "Detail", {0, 20}, 48, false);

    engine::Entity* track = world.createEntity("Progress", full);
    rectOf(track, {0.5f, 0.5f}, {0.5f, 0.5f}, {1200, 36}, {0, -120});
    track->addComponent<engine::Image>()->color = {0.2f, 0.22f, 0.3f, 1};
    engine::Entity* fill = world.createEntity("Fill", track);
    rectOf(fill, {0, 0}, {1, 1}, {0, 0});
    progress_ = fill->addComponent<engine::Image>();
    progress_->color = adAccent;
    progress_->type = engine::ImageType::Filled;
    // The bar is decoration and takes no touches.
    progress_->raycastTarget = false;

    engine::Entity* close = world.createEntity("Close", full);
    rectOf(close, {1, 1}, {1, 1}, {320, 110}, {-200, -90});
    close->addComponent<engine::Image>()->color = {0.75f, 0.15f, 0.15f, 1};
    auto* button = close->addComponent<engine::Button>();
    engine::World* w = &world;
    // The handler keeps the address of the world, so the world must stay alive as long as this
    // subscription can fire.
    closeSubscription_ = button->onClick.subscribe([w] { engine::AdNetworks::of(*w).closeShowing(); });
    closeLabel_ = label(world, close, "Label", {0, 0}, 40, true);
    closeLabel_->text = "CLOSE X";
    fullScreen_ = full;
}

void AdOverlay::update(engine::World& world) {
    engine::AdNetworks& ads = engine::AdNetworks::of(world);
    const auto& showing = ads.showing();
    // Until the first ad there is nothing to switch off, so a game without ads gets no overlay
    // entities.
    if (!root_) {
        if (!showing && !ads.bannerOnScreen()) return;
        build(world);
    }
    // A full-screen ad takes the place of the banner while it shows.
    banner_->setActive(ads.bannerOnScreen() && !showing);
    if (ads.bannerOnScreen()) bannerText_->text = "SIMULATED AD - BANNER - " + ads.bannerNetwork();
    fullScreen_->setActive(showing.has_value());
    // Everything below reads the ad through showing, which is empty past this point without this
    // return.
    if (!showing) return;

    const double now = world.time().realtimeAsDouble();
    const engine::AdNetworks::Network* network = ads.network(showing->network);
    const bool rewarded = showing->kind == engine::AdKind::Rewarded;
    const double length = network ? (rewarded ? network->settings.rewardedSeconds : network->settings.interstitialSeconds) : 0;
    // The end time is compared with the realtime clock read above.
    const double left = showing->closesAt - now;
    detail_->text = std::string(rewarded ? "REWARDED VIDEO" : "INTERSTITIAL") + " - " + showing->network + " - " +
                    (rewarded ? seconds(length) + " long, " + seconds(left) + " left" : "closes in " + seconds(left));
    // The bar grows as the rest shrinks: with 12 of 30 seconds left it stands at 0.6. A length of
    // 0, as for an unknown network, shows it full instead of dividing by zero.
    progress_->setFill(length > 0 ? static_cast<float>(1.0 - left / length) : 1.0f);
    closeLabel_->text = rewarded ? "SKIP X" : "CLOSE X";
}

}  // namespace app
