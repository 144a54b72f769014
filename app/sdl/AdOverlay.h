#pragma once
// What the window shows of a simulated ad network's ad, drawn as what it is and plainly marked as a
// simulation: a banner strip at the bottom, a full-screen interstitial, a rewarded video with its
// length and a close control (closing the video early skips it, unrewarded).
#include "engine/core/Handle.h"
#include "engine/message/Multicast.h"

namespace engine {
class Entity;
class Image;
class Text;
class World;
}  // namespace engine

namespace app {

class AdOverlay {
public:
    // Brings the overlay in line with what the networks are showing; called every frame before drawing.
    void update(engine::World& world);

private:
    void build(engine::World& world);

    engine::Ref<engine::Entity> root_, banner_, fullScreen_;
    engine::Ref<engine::Text> bannerText_, title_, detail_, closeLabel_;
    engine::Ref<engine::Image> progress_;
    engine::Subscription closeSubscription_;
};

}  // namespace app
