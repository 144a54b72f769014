/*
 * The promotion settings are a content asset, looked up through the world on each call and
 * replaced by defaults when it is missing. The limits for a request are worked out from them, with
 * the size cap given by the caller because lists and images have different ones.
 */
#include "game/promo/PromoSettings.h"

#include "engine/data/Reflect.h"
#include "engine/data/Resources.h"
#include "engine/net/Http.h"
#include "engine/world/World.h"

namespace game {

void PromoSettings::reflect(engine::TypeBuilder<PromoSettings>& t) {
    t.field("local_accounts_server", &PromoSettings::local_accounts_server)
        .field("global_accounts_server", &PromoSettings::global_accounts_server)
        .field("geolocation_service", &PromoSettings::geolocation_service)
        .field("account_code", &PromoSettings::account_code)
        .field("account_on_global_server", &PromoSettings::account_on_global_server)
        .field("package_id", &PromoSettings::package_id)
        .field("sponsored_privacy_page", &PromoSettings::sponsored_privacy_page)
        .field("social_page", &PromoSettings::social_page)
        .field("developer_page", &PromoSettings::developer_page)
        .field("privacy_page", &PromoSettings::privacy_page)
        .field("timeout_seconds", &PromoSettings::timeout_seconds, engine::within(0.1, 600.0))
        .field("stall_seconds", &PromoSettings::stall_seconds, engine::within(1.0, 600.0))
        .field("max_list_bytes", &PromoSettings::max_list_bytes, engine::within(1, 1 << 24))
        .field("max_image_bytes", &PromoSettings::max_image_bytes, engine::within(1, 1 << 26));
}

engine::HttpLimits PromoSettings::limits(int maxBytes) const {
    engine::HttpLimits l;
    // Seconds become milliseconds, so 2.5 gives 2500. Connecting gets the same limit, so it may
    // use up the whole time allowed.
    l.totalTimeoutMs = static_cast<long>(timeout_seconds * 1000);
    l.connectTimeoutMs = l.totalTimeoutMs;
    // The fraction is cut off, so 2.9 becomes 2; the field's lower bound of 1 keeps the result
    // from being 0.
    l.lowSpeedSeconds = static_cast<long>(stall_seconds);
    l.maxBytes = static_cast<std::size_t>(maxBytes);
    return l;
}

}  // namespace game

namespace game {

const PromoSettings& promoSettings(engine::World& world) {
    // A static object, so the reference returned stays valid and callers need no null test.
    static const PromoSettings none;
    const PromoSettings* s = world.resources().asset<PromoSettings>(PromoSettings::assetName);
    return s ? *s : none;
}

}  // namespace game
