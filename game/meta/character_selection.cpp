/*
 * Opening the panel reads the stored selection into current_character, and browsing then moves
 * that number together with the visible panel group and preview model. Browsing alone stores
 * nothing: the number is written on opening, on a purchase and in next_pressed, so back_pressed
 * drops a choice that was only browsed. guns and total_characters have to agree, because show()
 * checks against the list while the next and previous buttons wrap by the count.
 */
#include "game/meta/character_selection.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/data/Reflect.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/Camera.h"
#include "engine/ui/Widgets.h"
#include "engine/world/World.h"
#include "game/core/Names.h"
#include "game/meta/Purchase.h"
#include "game/meta/MenuClick.h"
#include "game/meta/SavedKeys.h"
#include "game/meta/characer_selection_env.h"
#include "game/meta/game_data.h"
#include "game/meta/show_values.h"

namespace game {

namespace {
void setShown(const engine::Ref<engine::Entity>& e, bool shown) {
    if (e) e->setActive(shown);
}
}  // namespace

void character_selection::reflect(engine::TypeBuilder<character_selection>& t) {
    t.field("total_characters", &character_selection::total_characters, engine::atLeast(1))
        .field("current_character", &character_selection::current_character)
        .field("guns", &character_selection::guns)
        .field("not_enough_coinobj", &character_selection::not_enough_coinobj)
        .field("loading_panel", &character_selection::loading_panel)
        .field("main_menu_panel", &character_selection::main_menu_panel)
        .field("charac_env", &character_selection::charac_env)
        .method("character_btn_click", &character_selection::character_btn_click)
        .method("next_character_btn_click", &character_selection::next_character_btn_click)
        .method("prev_character_btn_click", &character_selection::prev_character_btn_click)
        .method("buy_character", &character_selection::buy_character)
        .method("next_pressed", &character_selection::next_pressed)
        .method("back_pressed", &character_selection::back_pressed)
        .method("make_character_enable", &character_selection::make_character_enable)
        .method("make_character_disable", &character_selection::make_character_disable);
}

// On a plane in front of the camera the canvas lets the preview stage, nearer than the plane, show; once
// the panel closes, by whichever button, the menu draws over the world again.
void character_selection::onActivate() {
    if (auto* canvas = getComponentInParent<engine::Canvas>()) {
        planeCanvas_ = canvas;
        // Read before the next line overwrites it; onDeactivate puts this value back.
        modeBefore_ = canvas->renderMode;
        canvas->renderMode = engine::CanvasRenderMode::ScreenSpaceCamera;
    }
    show_values::showAll(world());
    activate_character();
    // Written back because activate_character may have replaced an out-of-range stored number with
    // 1.
    game_data::Instance(world()).set_ist_character_no(current_character);
}

void character_selection::onDeactivate() {
    // Empty when no parent canvas was found. Clearing it afterwards keeps a repeated call from
    // restoring an outdated mode.
    if (planeCanvas_) planeCanvas_->renderMode = modeBefore_;
    planeCanvas_ = {};
}

void character_selection::activate_character() {
    // The stage is looked up by tag on each call and replaces charac_env when found; otherwise the
    // earlier reference stays in use.
    if (engine::Entity* stage = world().findWithTag(menu_messages::characters))
        if (auto* env = stage->getComponent<characer_selection_env>()) charac_env = env;
    int s = game_data::Instance(world()).ist_character_no();
    const int entries = static_cast<int>(guns.size());
    // Entry 0 is unused, so a list of three entries accepts 1 and 2, while a stored 0 or 3 falls
    // back to 1.
    if (s < 1 || s >= entries) {
        engine::log::error("character number is wrongly selected: " + std::to_string(s) + "; showing character 1");
        s = 1;
    }
    for (int i = 1; i < entries; ++i) setShown(guns[static_cast<std::size_t>(i)], i == s);
    if (charac_env) charac_env->show_character(s);
    current_character = s;
}

// A number outside the list is refused before anything changes, so the view and current_character
// stay as they were.
void character_selection::show(int n) {
    if (n < 1 || n >= static_cast<int>(guns.size())) {
        engine::log::error("no character " + std::to_string(n) + " in " + entity().name());
        return;
    }
    // current_character can also be set by content, so it is checked before it serves as an index.
    if (current_character >= 1 && current_character < static_cast<int>(guns.size()))
        setShown(guns[static_cast<std::size_t>(current_character)], false);
    // Showing comes after hiding, so choosing the character already on show leaves its group
    // active.
    setShown(guns[static_cast<std::size_t>(n)], true);
    if (charac_env) charac_env->show_character(n);
    current_character = n;
}


void character_selection::character_btn_click(int i) {
    menuClick(world());
    show(i);
}

void character_selection::next_character_btn_click() {
    menuClick(world());
    // With total_characters at 2, going on from 1 gives 2 and going on from 2 wraps to 1.
    show(current_character >= total_characters ? 1 : current_character + 1);
}

void character_selection::prev_character_btn_click() {
    menuClick(world());
    show(current_character <= 1 ? total_characters : current_character - 1);
}

void character_selection::buy_character(engine::Ref<engine::Entity> priceLabel) {
    menuClick(world());
    const engine::Text* label = priceLabel ? priceLabel->getComponent<engine::Text>() : nullptr;
    if (!label) {
        engine::log::error("no purchase: the buy button of " + entity().name() + " passes no price label");
        return;
    }
    const int n = current_character;
    // The ownership flag and the selection go into the same batch. activate_character reads the
    // selection back after a purchase, which keeps the bought character on show.
    const PurchaseResult result = buyWithCoins(world().prefs(), label->text, [n](engine::PrefStore::Batch& batch) {
        batch.setInt(keys::charactersUnlocked(n), 1);
        batch.setInt(keys::character_sel, n);
    });
    switch (result) {
        case PurchaseResult::Bought:
            // The lock displays read ownership only when activated, so the groups are switched off
            // and the bought one on again to turn its display from locked to owned.
            for (const auto& group : guns) setShown(group, false);
            activate_character();
            show_values::showAll(world());
            break;
        case PurchaseResult::TooFewCoins:
            setShown(not_enough_coinobj, true);
            if (charac_env) charac_env->hide_all();  // the notice covers the stage
            break;
        case PurchaseResult::NotSaved:
            engine::log::error("character " + std::to_string(n) + " was not bought: the purchase could not be saved");
            break;
        case PurchaseResult::NoPrice: break;  // Purchase has said why
    }
}

void character_selection::next_pressed() {
    menuClick(world());
    game_data::Instance(world()).set_ist_character_no(current_character);
    entity().setActive(false);
    // The stage is an entity of its own, found by tag, so its models are hidden explicitly besides
    // closing the panel.
    if (charac_env) charac_env->hide_all();
    setShown(main_menu_panel, true);
}

void character_selection::back_pressed() {
    menuClick(world());
    entity().setActive(false);
    if (charac_env) charac_env->hide_all();
}

// Brings the model back after hide_all, for example when the notice about too few coins had
// cleared the stage; a failed purchase leaves current_character unchanged.
void character_selection::make_character_enable() {
    if (charac_env) charac_env->show_character(current_character);
}

void character_selection::make_character_disable() {
    if (charac_env) charac_env->hide_all();
}

}  // namespace game
