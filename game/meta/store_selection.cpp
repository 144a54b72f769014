/*
 * Runs a shop panel on top of the preference store. Activation notes whether a player exists,
 * stops time if so, refreshes the counts and opens the first power page; deactivation sets the
 * time scale to 1. Tabs and page buttons end in showPage, which keeps one page visible across both
 * categories. Both buy methods share one path that checks the offer and the stock, pays, and then
 * refreshes what shows a count.
 */
#include "game/meta/store_selection.h"

#include <climits>
#include <string>

#include "engine/core/Log.h"
#include "engine/data/Reflect.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/Camera.h"
#include "engine/world/World.h"
#include "game/core/GameTimeScale.h"
#include "game/core/Names.h"
#include "game/meta/Purchase.h"
#include "game/meta/MenuClick.h"
#include "game/meta/SavedKeys.h"
#include "game/meta/purchase_meta.h"
#include "game/meta/show_values.h"
#include "game/ui/HudNames.h"
#include "game/ui/store_item_controller.h"

namespace game {

void store_selection::reflect(engine::TypeBuilder<store_selection>& t) {
    t.field("btns_main", &store_selection::btns_main)
        .field("power_panels", &store_selection::power_panels)
        .field("medic_panels", &store_selection::medic_panels)
        .method("button_item_clicked", &store_selection::button_item_clicked)
        .method("open_power", &store_selection::open_power)
        .method("open_medic", &store_selection::open_medic)
        .method("buy_medic_pack", &store_selection::buy_medic_pack)
        .method("buy_power_pack", &store_selection::buy_power_pack)
        .method("back_pressed", &store_selection::back_pressed)
        .method("refresh", &store_selection::refresh);
}

// Everything is set up at activation, the first one included: a level must not play on for a frame
// behind a store that has just opened.
void store_selection::onActivate() {
    // Set before refresh, which uses it to decide whether the level's item controller has to
    // recalculate.
    is_game_play = world().findWithTag(tags::Player) != nullptr;
    if (is_game_play) GameTimeScale::set(world(), 0);
    refresh();
    // Hiding comes before choosing because showPage leaves the pages alone when it refuses a
    // number; without this, pages that were already active would stay visible.
    hideAllPages();
    showCategory(powerCategory);
}

void store_selection::onDeactivate() { GameTimeScale::set(world(), 1); }

void store_selection::refresh() {
    const engine::PrefStore& prefs = world().prefs();
    total_coins = keys::readInt(prefs, keys::total_coins);
    total_medi_pack = keys::readInt(prefs, keys::player_medic);
    total_power_pack = keys::readInt(prefs, keys::instant_power_kill);
    show_values::showAll(world());
    // Offers are retinted from the balance just read, so a purchase that drops it from 100 to 40
    // turns a 50-coin price to its short colour at once.
    for (purchase_meta* offer : entity().getComponentsInChildren<purchase_meta>(true)) offer->show_balance(total_coins);
    if (!is_game_play) return;
    if (engine::Entity* stock = world().findWithTag(hud_names::tags::store_item_controller))
        if (auto* controller = stock->getComponent<store_item_controller>()) controller->calculate_variable_values();
}

void store_selection::button_item_clicked(int no) {
    showCategory(no);
    menuClick(world());
}

void store_selection::showCategory(int no) {
    for (const auto& tab : btns_main)
        if (tab) tab->setActive(false);
    // The tab number is the index itself, not shifted as page numbers are: tab 1 is btns_main[1].
    // A number with no tab leaves the highlights off, yet a page is still chosen below.
    if (no >= 0 && no < static_cast<int>(btns_main.size()) && btns_main[no]) btns_main[no]->setActive(true);
    if (no == powerCategory)
        showPage(power_panels, 1, "power kills");
    else
        showPage(medic_panels, 1, "medic packs");
}

void store_selection::open_power(int no) {
    menuClick(world());
    showPage(power_panels, no, "power kills");
}

void store_selection::open_medic(int no) {
    menuClick(world());
    showPage(medic_panels, no, "medic packs");
}

void store_selection::showPage(std::vector<engine::Ref<engine::Entity>>& pages, int no, std::string_view category) {
    // A page the content does not have leaves the one on show.
    if (no < 1 || no > static_cast<int>(pages.size()) || !pages[no - 1]) {
        engine::log::error("the store '" + entity().name() + "' has no page " + std::to_string(no) + " of " + std::string(category));
        return;
    }
    // Both categories are cleared, not just the requested one, since a medic page may be showing
    // when a power page opens. Page numbers count from 1, so page 2 is pages[1].
    hideAllPages();
    pages[no - 1]->setActive(true);
}

void store_selection::hideAllPages() {
    for (auto* pages : {&power_panels, &medic_panels})
        for (const auto& page : *pages)
            if (page) page->setActive(false);
}

void store_selection::buy_medic_pack(engine::Ref<engine::Entity> button) { buy(button, keys::player_medic); }
void store_selection::buy_power_pack(engine::Ref<engine::Entity> button) { buy(button, keys::instant_power_kill); }

void store_selection::buy(const engine::Ref<engine::Entity>& button, const char* key) {
    const purchase_meta* offer = button ? button->getComponent<purchase_meta>() : nullptr;
    if (!offer) {
        engine::log::error("nothing bought: the offer '" + (button ? button->name() : std::string("(none)")) + "' of the store '" +
                           entity().name() + "' has no purchase_meta");
    } else {
        engine::PrefStore& prefs = world().prefs();
        const int n = offer->number_of_items;
        const int stock = keys::readInt(prefs, key);
        // Compared by subtraction because stock + n could overflow an int, while INT_MAX - n
        // cannot with the minimum of 1 that purchase_meta declares for n. A stock of 3 and a pack
        // of 5 pass the test, and 8 is stored.
        if (stock > INT_MAX - n)
            engine::log::error(std::string("nothing bought: '") + key + "' cannot hold " + std::to_string(n) + " more");
        else
            buyWithCoins(prefs, offer->price, [&](engine::PrefStore::Batch& batch) { batch.setInt(key, stock + n); });
    }
    // Runs after a refused purchase as well, so the labels match the store whatever the outcome.
    refresh();
    menuClick(world());
}

void store_selection::back_pressed() {
    // The time scale is left to onDeactivate, which also covers the panel being deactivated in
    // some other way.
    entity().setActive(false);
    menuClick(world());
}


}  // namespace game
