#include "game/meta/inventory.h"

#include <algorithm>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/data/Reflect.h"
#include "engine/object/Entity.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Widgets.h"
#include "engine/world/World.h"
#include "game/meta/Purchase.h"
#include "game/meta/SavedKeys.h"
#include "game/meta/UpgradePrice.h"
#include "game/meta/WeaponSelectionNames.h"

namespace game {

void inventory::reflect(engine::TypeBuilder<inventory>& t) {
    t.field("inventory_name", &inventory::inventory_name)
        .field("weapon_number", &inventory::weapon_number)
        .field("initial_value", &inventory::initial_value)
        .field("final_value", &inventory::final_value)
        .field("upgrade_price_text", &inventory::upgrade_price_text)
        .field("upgrade_btn", &inventory::upgrade_btn)
        .field("not_enough_coinobj", &inventory::not_enough_coinobj)
        .field("bar_image", &inventory::bar_image)
        .field("upgrade_prices", &inventory::upgrade_prices)
        .method("upgrade_pressed", &inventory::upgrade_pressed);
}

void inventory::onCreate() {
    if (std::find_if(std::begin(stats), std::end(stats), [&](const char* s) { return inventory_name == s; }) == std::end(stats)) {
        // A bar under a key nothing else reads would sell levels that never count.
        engine::log::error(describeOwner() + ": inventory_name \"" + inventory_name +
                           "\" is none of damage, zoom, stability, clipsize; the bar sells nothing");
        return;
    }
    key = keys::weaponStat(weapon_number, inventory_name);
    keys::readOrCreate(world().prefs(), key, initial_value);
}

void inventory::show() {
    if (key.empty()) return;
    const int level = keys::readInt(world().prefs(), key);
    if (bar_image) bar_image->setFill(static_cast<float>(level) * 0.2f);
    const std::optional<int> price = nextLevelPrice(*this, upgrade_prices, level, final_value);
    if (upgrade_btn) upgrade_btn->setActive(price.has_value());
    if (upgrade_price_text) upgrade_price_text->text = price ? std::to_string(*price) : std::string();
    next_invent_no = price ? level + 1 : level;
}

void inventory::upgrade_pressed() {
    if (key.empty() || !upgrade_price_text) return;
    const PurchaseResult result = buyWithCoins(world().prefs(), upgrade_price_text->text,
                                               [&](engine::PrefStore::Batch& batch) { batch.setInt(key, next_invent_no); });
    if (result == PurchaseResult::Bought) {
        show();
        // The weapon panel holding the bar refreshes the coins and the clip-size blips.
        entity().sendMessageUpwards(weapon_panel::show_total_coins);
    } else if (result == PurchaseResult::TooFewCoins && not_enough_coinobj) {
        not_enough_coinobj->setActive(true);
    }
}

}  // namespace game
