/*
 * Rotates scene panels from a sequence started on activation, and opens the store page of whatever
 * package id the caller passes to open_link.
 */
#include "game/promo/custom_ad_panel.h"

#include "engine/core/Random.h"
#include "engine/data/Reflect.h"
#include "game/promo/PanelChoice.h"
#include "game/promo/StorePages.h"

namespace game {

void custom_ad_panel::reflect(engine::TypeBuilder<custom_ad_panel>& t) {
    t.field("panels", &custom_ad_panel::panels).method("open_link", &custom_ad_panel::open_link);
}

void custom_ad_panel::onActivate() { startSequence(rotation()); }

engine::Sequence custom_ad_panel::rotation() {
    for (;;) {
        showOnly(panels, static_cast<std::size_t>(engine::Random::range(0, static_cast<int>(panels.size()))));
        // Waits after showing, so the first panel appears without the 5 s delay; this is also
        // where the endless loop gives control back.
        co_await engine::wait_seconds(5);
    }
}

void custom_ad_panel::open_link(const std::string& pkg_id) { store_pages::open(store_pages::googlePlay(pkg_id)); }

}  // namespace game
