/*
 * Drives the in-level interface: it shows and hides panels, runs two button cooldowns, spends
 * consumables, and displays the boss's health, the clock and the bullet count. The names listed in
 * reflect let content and messages call it. onStart gathers the objects it works with, by tag or
 * by type, and methods check for the ones a level may lack. onFrame steps the cooldowns that
 * Refresh_Hurricane and Refresh_Sword start. Once game_ended_bool is set, the clock text stops and
 * the play panel is not shown again.
 */
#include "game/ui/IngameGui.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Resets.h"
#include "engine/data/Reflect.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Widgets.h"
#include "engine/world/World.h"
#include "game/core/HealthSystem.h"
#include "game/core/Names.h"
#include "game/enemies/GameManager.h"
#include "game/input/Control_Switcher.h"
#include "game/input/UIJoystick.h"
#include "game/meta/SavedKeys.h"
#include "game/meta/MenuClick.h"
#include "game/meta/game_data.h"
#include "game/player/PlayerCombat.h"
#include "game/promo/custom_banner_timer.h"
#include "game/ui/HudNames.h"
#include "game/ui/LevelResult.h"
#include "game/ui/store_item_controller.h"

namespace game {

bool IngameGui::home_btn = false;

namespace {
// home_btn is static and outlives any one scene's interface, so a reset is registered to return it
// to false. The constant exists for its initialiser, which does the registering.
[[maybe_unused]] const bool registered = engine::resets::add("IngameGui", [] { IngameGui::home_btn = false; });

constexpr int medicPackHealth = 100;
constexpr float bossBarHideSeconds = 2.0f;
constexpr float blockingOverlayAlpha = 0.5f;
// findTouchControls compares this with the method names in button bindings, so the spelling has to
// match them exactly.
const engine::Name switchControls{"switch_Controles"};
}  // namespace

// Content and messages go by these texts, so changing one breaks whatever uses the old text. The
// lower limit of 0.01 on the two wait times keeps runCooldown from dividing by zero.
void IngameGui::reflect(engine::TypeBuilder<IngameGui>& t) {
    t.field("ingame_panel", &IngameGui::ingame_panel)
        .field("Joy_stick", &IngameGui::Joy_stick)
        .field("Joy_stick_handle", &IngameGui::Joy_stick_handle)
        .field("controls", &IngameGui::controls)
        .field("SwapController", &IngameGui::SwapController)
        .field("pause_panel", &IngameGui::pause_panel)
        .field("help_panel", &IngameGui::help_panel)
        .field("banner_script", &IngameGui::banner_script)
        .field("store_panel", &IngameGui::store_panel)
        .field("loading_panel", &IngameGui::loading_panel)
        .field("vocals_sound", &IngameGui::vocals_sound)
        .field("power_count", &IngameGui::power_count)
        .field("medi_kit_count", &IngameGui::medi_kit_count)
        .field("intant_power_go", &IngameGui::intant_power_go)
        .field("Hurricane_Refresh_Content", &IngameGui::Hurricane_Refresh_Content)
        .field("Sword_Refresh_Content", &IngameGui::Sword_Refresh_Content)
        .field("waitTime_For_Hurricane", &IngameGui::waitTime_For_Hurricane, engine::atLeast(0.01))
        .field("waitTime_For_Sword", &IngameGui::waitTime_For_Sword, engine::atLeast(0.01))
        .field("time_remain_text", &IngameGui::time_remain_text)
        .field("BossHealthBar", &IngameGui::BossHealthBar)
        .field("boss_image_bar_to_fill", &IngameGui::boss_image_bar_to_fill)
        .field("superSonicBtn", &IngameGui::superSonicBtn)
        .field("bullets", &IngameGui::bullets)
        .field("reload_btn", &IngameGui::reload_btn)
        .field("level_success_panel", &IngameGui::level_success_panel)
        .field("level_fail_panel", &IngameGui::level_fail_panel)
        .field("game_end_total_coins", &IngameGui::game_end_total_coins)
        .field("game_end_total_time", &IngameGui::game_end_total_time)
        .field("game_end_enemies_killed", &IngameGui::game_end_enemies_killed)
        .field("level_failed_total_coins", &IngameGui::level_failed_total_coins)
        .field("level_failed_total_time", &IngameGui::level_failed_total_time)
        .field("level_failed_enemies_killed", &IngameGui::level_failed_enemies_killed)
        .field("doubled_panel", &IngameGui::doubled_panel)
        .field("double_coins_text", &IngameGui::double_coins_text)
        .field("share_us_panel", &IngameGui::share_us_panel)
        .field("share_added_coins", &IngameGui::share_added_coins)
        .field("rate_us_panel", &IngameGui::rate_us_panel)
        .field("want_to_rate", &IngameGui::want_to_rate)
        .field("btns", &IngameGui::btns)
        .method("medic_presssed", &IngameGui::medic_presssed)
        .method("intant_power_btn_pressed", &IngameGui::intant_power_btn_pressed)
        .method("back_of_store_ingame", &IngameGui::back_of_store_ingame)
        .method("game_pause", &IngameGui::game_pause)
        .method("Show_Banner", &IngameGui::Show_Banner)
        .method("Hide_Banner", &IngameGui::Hide_Banner)
        .method("show_ad_without_date_checker", &IngameGui::show_ad_without_date_checker)
        .method("show_ad_with_date_checker", &IngameGui::show_ad_with_date_checker)
        .method("show_ad_network_specific", &IngameGui::show_ad_network_specific)
        .method("resume_pressed", &IngameGui::resume_pressed)
        .method("open_help_panel", &IngameGui::open_help_panel)
        .method("resume_help", &IngameGui::resume_help)
        .method("restart_btn_pressed", &IngameGui::restart_btn_pressed)
        .method("home_btn_pressed", &IngameGui::home_btn_pressed)
        .method("next_btn_pressed", &IngameGui::next_btn_pressed)
        .method("music_clicked", &IngameGui::music_clicked)
        .method("sound_clicked", &IngameGui::sound_clicked)
        .method("Refresh_Hurricane", &IngameGui::Refresh_Hurricane)
        .method("Refresh_Sword", &IngameGui::Refresh_Sword)
        .method("EnableSuperSonicBtn", &IngameGui::EnableSuperSonicBtn)
        .method("DisableSuperSonicBtn", &IngameGui::DisableSuperSonicBtn)
        .method("DeactiveIngamePanel", &IngameGui::DeactiveIngamePanel)
        .method("setActiveIngamePanel", &IngameGui::setActiveIngamePanel)
        .method("make_controls_false", &IngameGui::make_controls_false)
        .method("ShowBossHealthBar", &IngameGui::ShowBossHealthBar)
        .method("UpdateBossHealthBar", &IngameGui::UpdateBossHealthBar)
        .method("HideOnDestroy", &IngameGui::HideOnDestroy)
        .method("update_time_gui", &IngameGui::update_time_gui)
        .method("display_bullets", &IngameGui::display_bullets)
        .method("reload_btn_active", &IngameGui::reload_btn_active)
        .method("reload_btn_pressed", &IngameGui::reload_btn_pressed)
        .method("game_ended", &IngameGui::game_ended)
        .method("reward_video_add_coins", &IngameGui::reward_video_add_coins)
        .method("ok_pressed_doubled", &IngameGui::ok_pressed_doubled)
        .method("share_add_coins", &IngameGui::share_add_coins)
        .method("ok_pressed_share_added_coins", &IngameGui::ok_pressed_share_added_coins)
        .method("oprn_rate_check", &IngameGui::oprn_rate_check)
        .method("yes_or_no", &IngameGui::yes_or_no)
        .method("check_is_heyzap_avail", &IngameGui::check_is_heyzap_avail)
        .method("rate_us_pressed", &IngameGui::rate_us_pressed)
        .method("rate_us_clossed", &IngameGui::rate_us_clossed)
        .method("simple_rate_us", &IngameGui::simple_rate_us)
        .method("share_game", &IngameGui::share_game)
        .method("simple_share", &IngameGui::simple_share)
        .method("share_close_btn", &IngameGui::share_close_btn)
        .method("open_more_Games1", &IngameGui::open_more_Games1);
}

// ---- start-up ----

void IngameGui::onCreate() {
    time_remain = 0;
    game_ended_bool = false;
}

void IngameGui::onStart() {
    engine::World& w = world();
    engine::PrefStore& prefs = w.prefs();
    keys::readOrCreate(prefs, keys::next_btn_counter, 0);
    if (engine::Entity* gui = w.findWithTag(tags::Ingamegui)) game_manager_ = gui->getComponent<GameManager>();
    if (engine::Entity* store = w.findWithTag(hud_names::tags::store_item_controller))
        store_controller = store->getComponent<store_item_controller>();
    level_no = game_data::Instance(w).level_no;
    total_coins = keys::readInt(prefs, keys::total_coins);
    ads_obj = w.findWithTag(tags::ads_obj);
    // Muting is stored as the text yes; any other text counts as not muted, for sound as for
    // music.
    isMusicMute = keys::readString(prefs, keys::music) == "yes";
    isSoundMute = keys::readString(prefs, keys::sound) == "yes";
    findTouchControls();
}

// The touch controls come with the level's interface service, spawned from its own template, so the
// scene cannot name them: what it leaves unset is found by what the controls do.
void IngameGui::findTouchControls() {
    engine::World& w = world();
    // Only unset references are filled, so whatever the scene names wins. controls is settled
    // first because the search for the switch button is skipped without it.
    if (!controls)
        if (auto* switcher = w.findComponent<Control_Switcher>(true)) controls = &switcher->entity();
    if (auto* joystick = w.findComponent<UIJoystick>(true)) {
        if (!Joy_stick) Joy_stick = &joystick->entity();
        if (!Joy_stick_handle && joystick->handle) Joy_stick_handle = &joystick->handle->entity();
    }
    // A button qualifies by what it calls and not by its name: the first one with a click binding
    // to switchControls is taken. The search goes through the world's buttons, which suits
    // start-up and not every frame.
    if (!SwapController && controls)
        for (engine::Button* button : w.findComponents<engine::Button>(true)) {
            const auto& bindings = button->onClickBindings;
            if (std::any_of(bindings.begin(), bindings.end(), [](const engine::UiBinding& b) { return b.method == switchControls; })) {
                SwapController = button;
                break;
            }
        }
}

// ---- every frame ----

void IngameGui::onFrame() {
    // A picked-up item is used from the combat buttons: the button set cannot change while it is held.
    if (SwapController) SwapController->interactable = !PlayerCombat::pickedUpItemInHand;
    runCooldown(hurricane());
    runCooldown(sword());
}

// The values follow the order of Cooldown's members: overlay, waiting, waitTime, handled,
// timerTag. startCooldown and runCooldown take the bundle by value, so waiting and handled must
// refer to the members named here for their writes to outlast the call.
IngameGui::Cooldown IngameGui::hurricane() {
    return {Hurricane_Refresh_Content, is_Waiting_For_Hurricane, waitTime_For_Hurricane, once_Hurricane,
            hud_names::tags::Time_Controller};
}

IngameGui::Cooldown IngameGui::sword() {
    return {Sword_Refresh_Content, is_Waiting_For_Sword, waitTime_For_Sword, once_Sword, hud_names::tags::Time_Controller_sword};
}

void IngameGui::Refresh_Hurricane() { startCooldown(hurricane()); }
void IngameGui::Refresh_Sword() { startCooldown(sword()); }

// A call during a running cooldown starts it over with a full overlay. Clearing handled lets
// runCooldown do its finishing step again.
void IngameGui::startCooldown(Cooldown c) {
    if (engine::Image* overlay = c.overlay.get()) {
        overlay->raycastTarget = true;  // the button under it waits
        overlay->setFill(1);
        overlay->color.a = blockingOverlayAlpha;
    }
    if (engine::Entity* timer = world().findWithTag(c.timerTag)) timer->sendMessage(hud_names::Start_Work);
    c.handled = false;
    c.waiting = true;
}

// Drains the overlay by the share of the wait that the frame took. With a wait of 4 seconds and
// frames of 0.02, each frame removes 0.005 of the fill, and about 200 frames empty it.
void IngameGui::runCooldown(Cooldown c) {
    engine::Image* overlay = c.overlay.get();
    if (!overlay) return;
    // Scaled frame time: a paused game holds the cooldown.
    if (c.waiting) overlay->setFill(overlay->fill() - world().time().deltaTime() / c.waitTime);
    // The last step can pass below zero, so this exact test counts on setFill stopping at 0.
    // handled limits the finish to once per cooldown; an overlay that starts out empty is also
    // cleared here if handled is still false.
    if (overlay->fill() == 0 && !c.handled) {
        c.handled = true;
        c.waiting = false;
        overlay->color.a = 0;
        overlay->raycastTarget = false;
    }
}

// ---- consumables ----

void IngameGui::show_counts(int power, int medic) {
    // The totals are kept even where the texts are unset. The two buttons below do not go by them:
    // they read the stored counts.
    total_power_packs = power;
    total_medic_packs = medic;
    if (power_count) power_count->text = std::to_string(power);
    if (medi_kit_count) medi_kit_count->text = std::to_string(medic);
}

void IngameGui::medic_presssed() {
    // With no kit left the press opens the store instead, and this is tested before the player is
    // looked up.
    if (keys::readInt(world().prefs(), keys::player_medic) < 1) return openStore();
    engine::Entity* player = world().findWithTag(tags::Player);
    HealthSystem* health = player ? player->getComponent<HealthSystem>() : nullptr;
    // A fallen player's level is already lost: health given now would stand a dead unit up to win it.
    if (health && health->isDead()) return;
    // Comes after the check for a dead player, so that a press after death does not spend a kit.
    if (store_controller) store_controller->use_medic_kit();
    if (health) health->AddHealth(medicPackHealth);
}

void IngameGui::intant_power_btn_pressed() {
    if (keys::readInt(world().prefs(), keys::instant_power_kill) < 1) return openStore();
    if (store_controller) store_controller->consume_power_strike();
    if (intant_power_go) intant_power_go->sendMessage(hud_names::StartCurrent);
}

void IngameGui::openStore() {
    if (!store_panel) {
        engine::log::warning("no in-level store on " + entity().name() + " to buy consumables in");
        return;
    }
    // back_of_store_ingame turns the vocals on again, so a store closed by another path would
    // leave them off. The early return above keeps a missing store from silencing them.
    setVocals(false);
    // The store holds the game while it is open and gives it back when it closes.
    store_panel->setActive(true);
}

void IngameGui::back_of_store_ingame() {
    setVocals(true);
    showPanel(store_panel, false);
    menuClick(world());
}

void IngameGui::setVocals(bool on) {
    if (vocals_sound) vocals_sound->setActive(on);
}

// An unset panel is skipped, so callers need no check of their own.
void IngameGui::showPanel(engine::Ref<engine::Entity>& panel, bool shown) {
    if (panel) panel->setActive(shown);
}

// ---- combat's hooks ----

void IngameGui::EnableSuperSonicBtn() { showPanel(superSonicBtn, true); }

void IngameGui::DisableSuperSonicBtn() {
    // The level is told even where no button is set, since only showPanel depends on the button.
    if (engine::Entity* level = world().findWithTag(tags::level)) level->sendMessage(hud_names::DisableAnimationCamera);
    showPanel(superSonicBtn, false);
}

void IngameGui::DeactiveIngamePanel() {
    // The joystick can come from the separately spawned controls, outside ingame_panel, so it is
    // hidden on its own. setActiveIngamePanel has to undo both.
    showPanel(ingame_panel, false);
    showPanel(Joy_stick, false);
}

void IngameGui::setActiveIngamePanel() {
    // A level that has ended keeps its result panel alone on screen.
    if (game_ended_bool) return;
    showPanel(ingame_panel, true);
    showPanel(Joy_stick, true);
}

// Hides the whole control set, not just the joystick; setActiveIngamePanel does not bring it back.
void IngameGui::make_controls_false() { showPanel(controls, false); }

// ---- the boss's bar ----

void IngameGui::ShowBossHealthBar() {
    // Only a living boss sets the fill. With none the old fill stays, and with several the last
    // one found decides.
    showPanel(BossHealthBar, true);
    // The bar opens on the boss as it stands, not on whatever the last boss left in it.
    if (boss_image_bar_to_fill)
        for (HealthSystem* health : world().findComponents<HealthSystem>())
            if (health->is_Boss && !health->isDead()) boss_image_bar_to_fill->setFill(health->fraction());
}

// The value is on the fill's scale, where 1 is a full bar: 0.25 shows a quarter.
void IngameGui::UpdateBossHealthBar(float percentage) {
    if (boss_image_bar_to_fill) boss_image_bar_to_fill->setFill(percentage);
    // Only an exact 0 starts the delayed hide, which leaves the empty bar in view for two seconds.
    // HideOnDestroy is called by name, hence its entry in reflect.
    if (percentage == 0) invoke(messages::HideOnDestroy, bossBarHideSeconds);
}

void IngameGui::HideOnDestroy() { showPanel(BossHealthBar, false); }

// ---- the clock ----

void IngameGui::update_time_gui() {
    // Keeps the clock text at the last time shown before the level ended.
    if (game_ended_bool) return;
    if (time_remain_text) time_remain_text->text = level_result::clockTime(time_remain);
}

// ---- ammunition ----

void IngameGui::display_bullets(int n) {
    if (bullets) bullets->text = std::to_string(n);
    // Gives touches back to the joystick after reload_btn_active or reload_btn_pressed took them
    // away. It happens only while the reload button is itself set active, so the new count has to
    // arrive before that button is hidden.
    if (reload_btn && reload_btn->activeSelf()) setJoystickCatchesTouches(true);
}

void IngameGui::reload_btn_active() { setJoystickCatchesTouches(false); }
void IngameGui::reload_btn_pressed() { setJoystickCatchesTouches(false); }

// The joystick and its handle switch together, since either image left on would go on catching
// touches. A missing entity or image is skipped.
void IngameGui::setJoystickCatchesTouches(bool catches) {
    for (engine::Entity* e : {Joy_stick.get(), Joy_stick_handle.get()})
        if (e)
            if (auto* image = e->getComponent<engine::Image>()) image->raycastTarget = catches;
}

}  // namespace game
