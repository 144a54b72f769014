/*
 * Lets the rotating ads lay downloaded icons over the scene's own lists and read one slot back by
 * index. PromoSlots holds references, so copyFrom writes straight into the owning component's
 * vectors, and show and link read those same vectors. The lists may differ in length, so every
 * access checks the bounds of its own list.
 */
#include "game/promo/PromoSlots.h"

#include "engine/net/Reachability.h"
#include "engine/services/AdNetworks.h"
#include "engine/ui/Widgets.h"
#include "game/promo/Get_Data_From_Server.h"

namespace game {

namespace {
template <class T>
T* slot(std::vector<T>& v, int k) {
    return k >= 0 && k < static_cast<int>(v.size()) ? &v[static_cast<std::size_t>(k)] : nullptr;
}
}  // namespace

void PromoSlots::copyFrom(const Get_Data_From_Server& feed) {
    // Starts at 1 because slot 0 is unused. The scene's lists never grow here: with 4 pictures, a
    // feed icon at index 5 gets null from slot() and is dropped.
    for (std::size_t i = 1; i < feed.native_images.size(); ++i) {
        if (!feed.native_images[i]) continue;
        const int k = static_cast<int>(i);
        if (PromoPicture* p = slot(images, k)) *p = PromoPicture{{}, feed.native_images[i]};
        // Link and name are replaced only by non-empty feed text, so an icon that arrives alone
        // keeps the scene's link and name.
        if (std::string* l = slot(links, k); l && i < feed.native_links.size() && !feed.native_links[i].empty())
            *l = feed.native_links[i];
        if (std::string* n = slot(names, k); n && i < feed.native_names.size() && !feed.native_names[i].empty())
            *n = feed.native_names[i];
    }
}

bool PromoSlots::show(int k, engine::Image* icon, engine::Text* name) const {
    if (!icon || !name) return false;
    if (k >= 0 && k < static_cast<int>(images.size())) images[static_cast<std::size_t>(k)].showOn(*icon);
    if (k >= 0 && k < static_cast<int>(names.size())) name->text = names[static_cast<std::size_t>(k)];
    return true;
}

const std::string& PromoSlots::link(int k) const {
    // Static, so the reference returned for an index out of range stays valid after the call.
    static const std::string none;
    return k >= 0 && k < static_cast<int>(links.size()) ? links[static_cast<std::size_t>(k)] : none;
}

bool promoOnline(engine::World& world) {
    return engine::networkReachability() != engine::NetworkReachability::NotReachable && !engine::AdNetworks::of(world).switchedOff();
}

}  // namespace game
