/*
 * Draws a weapon's stored clip-size level as blips, a price and a buy button. Creation stores
 * initial_value when the key is absent, so show() has a level to read; show() takes the level from
 * the store on each call and keeps no copy.
 */
#include "game/meta/clip_size_controller.h"

#include <string>

#include "engine/data/Reflect.h"
#include "engine/object/Entity.h"
#include "engine/ui/Widgets.h"
#include "engine/world/World.h"
#include "game/meta/SavedKeys.h"
#include "game/meta/UpgradePrice.h"

namespace game {

void clip_size_controller::reflect(engine::TypeBuilder<clip_size_controller>& t) {
    t.field("weapon_number", &clip_size_controller::weapon_number, engine::atLeast(1))
        .field("initial_value", &clip_size_controller::initial_value, engine::atLeast(1))
        .field("final_value", &clip_size_controller::final_value, engine::atLeast(1))
        .field("upgrade_price_text", &clip_size_controller::upgrade_price_text)
        .field("upgrade_btn", &clip_size_controller::upgrade_btn)
        .field("blips", &clip_size_controller::blips)
        .field("upgrade_prices", &clip_size_controller::upgrade_prices);
}

void clip_size_controller::onCreate() {
    keys::readOrCreate(world().prefs(), keys::weaponClipSize(weapon_number), initial_value);
}

void clip_size_controller::show() {
    const int level = keys::readInt(world().prefs(), keys::weaponClipSize(weapon_number));
    // Starts at 1 because entry 0 is unused. With four entries and level 2, blips 1 and 2 are on
    // and 3 is off.
    for (std::size_t i = 1; i < blips.size(); ++i)
        if (blips[i]) blips[i]->setActive(static_cast<int>(i) <= level);
    const std::optional<int> price = nextLevelPrice(*this, upgrade_prices, level, final_value);
    // Without a next price the button is hidden and the text cleared.
    if (upgrade_btn) upgrade_btn->setActive(price.has_value());
    if (upgrade_price_text) upgrade_price_text->text = price ? std::to_string(*price) : std::string();
}

}  // namespace game
