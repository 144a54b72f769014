/*
 * Shows one weapon group at a time and keeps current_weapon, the visible group and the red name
 * button in step. Opening the panel reads the selected number through game_data; the arrows and
 * name buttons then change the view through show, without storing anything. The selection is
 * stored by next_pressed or by a purchase, which also writes the unlock. After a purchase the view
 * is rebuilt from the stored number and the coin and clip-size displays are refreshed.
 */
#include "game/meta/Weapon_selection.h"

#include "engine/core/Log.h"
#include "engine/data/Reflect.h"
#include "engine/object/Entity.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Widgets.h"
#include "engine/world/World.h"
#include "game/meta/MenuClick.h"
#include "game/meta/Purchase.h"
#include "game/meta/SavedKeys.h"
#include "game/meta/WeaponSelectionNames.h"
#include "game/meta/clip_size_controller.h"
#include "game/meta/game_data.h"
#include "game/meta/show_values.h"

namespace game {

namespace {
void setShown(const engine::Ref<engine::Entity>& e, bool shown) {
    if (e) e->setActive(shown);
}

// A null entity or one without an Image is passed over, so optional buttons need no check by the
// caller.
void setSprite(const engine::Ref<engine::Entity>& e, const std::string& sprite) {
    if (!e) return;
    if (engine::Image* image = e->getComponent<engine::Image>()) image->sprite = sprite;
}
}  // namespace

void Weapon_selection::reflect(engine::TypeBuilder<Weapon_selection>& t) {
    t.field("total_weapons", &Weapon_selection::total_weapons, engine::atLeast(1))
        .field("guns", &Weapon_selection::guns)
        .field("name_btns", &Weapon_selection::name_btns)
        .field("name_red_image", &Weapon_selection::name_red_image)
        .field("name_black_image", &Weapon_selection::name_black_image)
        .field("not_enough_coinobj", &Weapon_selection::not_enough_coinobj)
        .field("character_selection_panel", &Weapon_selection::character_selection_panel)
        .method("weapon_btn_click", &Weapon_selection::weapon_btn_click)
        .method("next_weapon_btn_click", &Weapon_selection::next_weapon_btn_click)
        .method("prev_weapon_btn_click", &Weapon_selection::prev_weapon_btn_click)
        .method("buy_weapon", &Weapon_selection::buy_weapon)
        .method("next_pressed", &Weapon_selection::next_pressed)
        .method("back_pressed", &Weapon_selection::back_pressed)
        .method("show_total_coins", &Weapon_selection::show_total_coins);
}

void Weapon_selection::onActivate() {
    show_total_coins();
    activate_weapon();
    // Written back after activate_weapon has checked the number, so an out-of-range selection is
    // replaced by 1 in game_data too.
    game_data::Instance(world()).set_ist_weapon_no(current_weapon);
}

// Entry 0 is a placeholder: seven entries in guns mean six weapons, numbered 1 to 6. An empty list
// gives 0, not -1.
int Weapon_selection::groupCount() const { return guns.empty() ? 0 : static_cast<int>(guns.size()) - 1; }

void Weapon_selection::activate_weapon() {
    int stored = game_data::Instance(world()).ist_weapon_no();
    if (stored < 1 || stored > groupCount()) {
        engine::log::warning("weapon number is wrongly selected");
        stored = 1;
    }
    for (int i = 1; i <= groupCount(); ++i) setShown(guns[static_cast<std::size_t>(i)], i == stored);
    current_weapon = stored;
    markName(stored);
}

void Weapon_selection::show(int n) {
    // Rejected before anything changes, so the weapon on show stays. The arrows wrap by
    // total_weapons, not by the size of guns, so a total above the group count ends up here.
    if (n < 1 || n > groupCount()) {
        engine::log::error(describeOwner() + ": there is no weapon " + std::to_string(n) + " to show; guns holds " +
                           std::to_string(groupCount()));
        return;
    }
    // The old group is hidden before the new one is shown; in the other order, choosing the weapon
    // already on show would leave it hidden.
    if (current_weapon >= 1 && current_weapon <= groupCount()) setShown(guns[static_cast<std::size_t>(current_weapon)], false);
    setShown(guns[static_cast<std::size_t>(n)], true);
    current_weapon = n;
    markName(n);
}

void Weapon_selection::markName(int n) {
    for (std::size_t i = 1; i < name_btns.size(); ++i)
        setSprite(name_btns[i], static_cast<int>(i) == n ? name_red_image : name_black_image);
}

void Weapon_selection::weapon_btn_click(int n) {
    menuClick(world());
    show(n);
}

void Weapon_selection::next_weapon_btn_click() {
    menuClick(world());
    // With six weapons, next from 6 goes to 1, and prev from 1 goes to 6.
    show(current_weapon >= total_weapons ? 1 : current_weapon + 1);
}

void Weapon_selection::prev_weapon_btn_click() {
    menuClick(world());
    show(current_weapon <= 1 ? total_weapons : current_weapon - 1);
}

void Weapon_selection::buy_weapon(engine::Ref<engine::Entity> label) {
    menuClick(world());
    const engine::Text* price = label ? label->getComponent<engine::Text>() : nullptr;
    if (!price) {
        engine::log::error(describeOwner() + ": buy_weapon needs the price label, a Text; nothing is bought");
        return;
    }
    const int n = current_weapon;
    if (n < 1 || n > groupCount()) return;  // the panel has not shown a weapon yet
    // The price is the label's own text. For weapon 3 the batch sets weapons_unlocked_3 to 1 and
    // both selection keys to 3.
    const PurchaseResult result = buyWithCoins(world().prefs(), price->text, [n](engine::PrefStore::Batch& batch) {
        batch.setInt(keys::weaponsUnlocked(n), 1);
        batch.setInt(keys::weapon_sel, n);
        batch.setInt(keys::current_weapon, n);
    });
    if (result == PurchaseResult::Bought) {
        // Every group is switched off first so that the one activate_weapon shows is activated
        // anew, even if it was already on show.
        for (int i = 1; i <= groupCount(); ++i) setShown(guns[static_cast<std::size_t>(i)], false);
        activate_weapon();
        show_total_coins();
    } else if (result == PurchaseResult::TooFewCoins) {
        setShown(not_enough_coinobj, true);
    }
}

void Weapon_selection::next_pressed(engine::Ref<engine::Entity> button) {
    menuClick(world());
    setSprite(button, name_red_image);
    game_data::Instance(world()).set_ist_weapon_no(current_weapon);
}

// Nothing is stored on the way back, so a weapon that was only browsed is dropped when the next
// opening reads the selection again. The message goes out only if the character panel is active in
// the hierarchy.
void Weapon_selection::back_pressed() {
    menuClick(world());
    entity().setActive(false);
    if (character_selection_panel && character_selection_panel->activeInHierarchy())
        character_selection_panel->sendMessage(weapon_panel::make_character_enable);
}

void Weapon_selection::show_total_coins() {
    show_values::showAll(world());
    // The clip-size displays are refreshed separately from showAll, and only those under this
    // panel's entity.
    for (clip_size_controller* display : entity().getComponentsInChildren<clip_size_controller>()) display->show();
}

}  // namespace game
