/*
 * Shows the stored level of one weapon stat and sells the next one. Creation builds the key that
 * the other steps use, so it has to come first; show() then derives the fill, the price text and
 * next_invent_no from the store. A purchase takes the price and the level as show() left them, and
 * a successful one calls show() again so that both move on together.
 */
#include "game/meta/inventory.h"

#include "engine/data/Reflect.h"
#include "engine/object/Entity.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Widgets.h"
#include "engine/world/World.h"
#include "game/meta/MenuClick.h"
#include "game/meta/Purchase.h"
#include "game/meta/SavedKeys.h"
#include "game/meta/UpgradePrice.h"
#include "game/meta/WeaponSelectionNames.h"

namespace game {

void inventory::reflect(engine::TypeBuilder<inventory>& t) {
    t.field("inventory_name", &inventory::inventory_name)
        .field("weapon_number", &inventory::weapon_number, engine::atLeast(1))
        .field("initial_value", &inventory::initial_value, engine::atLeast(1))
        .field("final_value", &inventory::final_value, engine::atLeast(1))
        .field("upgrade_price_text", &inventory::upgrade_price_text)
        .field("upgrade_btn", &inventory::upgrade_btn)
        .field("not_enough_coinobj", &inventory::not_enough_coinobj)
        .field("bar_image", &inventory::bar_image)
        .field("upgrade_prices", &inventory::upgrade_prices)
        .method("upgrade_pressed", &inventory::upgrade_pressed);
}

const char* inventory::statWord(stat s) {
    // The enum value is the index, so the words must keep the order of stat: stability is 2 and
    // gives the third word. A new stat needs its word here too.
    static constexpr const char* words[] = {"damage", "zoom", "stability", "clipsize"};
    return words[static_cast<int>(s)];
}

void inventory::onCreate() {
    key = keys::weaponStat(weapon_number, statWord(inventory_name));
    keys::readOrCreate(world().prefs(), key, initial_value);
}

void inventory::show() {
    const int level = keys::readInt(world().prefs(), key);
    // Level 3 gives a fill of 0.6, level 5 a full bar.
    if (bar_image) bar_image->setFill(static_cast<float>(level) * 0.2f);
    const std::optional<int> price = nextLevelPrice(*this, upgrade_prices, level, final_value);
    if (upgrade_btn) upgrade_btn->setActive(price.has_value());
    if (upgrade_price_text) upgrade_price_text->text = price ? std::to_string(*price) : std::string();
    // Without a next price this stays at the current level.
    next_invent_no = price ? level + 1 : level;
}

void inventory::upgrade_pressed() {
    menuClick(world());
    // The label's text is the price, so without a label nothing can be bought.
    if (!upgrade_price_text) return;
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
