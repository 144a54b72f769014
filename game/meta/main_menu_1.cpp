/*
 * Switches menu panels on and off in answer to button handlers and carries the chosen level into
 * the loading panel. Static flags left by a level decide which panel opens first, and are consumed
 * at start. The chosen level travels through game_data, which both level buttons and the play
 * button use before openLevel starts the one level scene. Audio choices are kept in the component,
 * the saved preferences and GameManager1 together. Leaving the game goes through a saved rating
 * answer, which decides whether a panel appears before quitting.
 */
#include "game/meta/main_menu_1.h"

#include "engine/core/Log.h"
#include "engine/core/Resets.h"
#include "engine/data/Reflect.h"
#include "engine/net/Links.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/Camera.h"
#include "engine/ui/Widgets.h"
#include "engine/world/World.h"
#include "game/audio/AudioPrefs.h"
#include "game/audio/GameManager1.h"
#include "game/core/Names.h"
#include "game/meta/MenuClick.h"
#include "game/meta/SavedKeys.h"
#include "game/meta/Share.h"
#include "game/meta/characer_selection_env.h"
#include "game/meta/game_data.h"
#include "game/meta/mission_sel_locking.h"
#include "game/promo/StorePages.h"
#include "game/promo/links.h"
#include "game/ui/IngameGui.h"

namespace game {

bool main_menu_1::coming_from_inner_scene = false;
int main_menu_1::mission_no = 0;

namespace {
// The statics outlive any one menu component, so a reset callback returns them to their starting
// values. The variable exists only so that the registration runs during static initialisation.
[[maybe_unused]] const bool registered = engine::resets::add("main_menu_1", [] {
    main_menu_1::coming_from_inner_scene = false;
    main_menu_1::mission_no = 0;
});

void setShown(const engine::Ref<engine::Entity>& e, bool shown) {
    if (e) e->setActive(shown);
}

// Tests the whole parent chain, so a panel that is on inside a hidden parent does not count as
// showing.
bool showing(const engine::Ref<engine::Entity>& e) { return e && e->activeInHierarchy(); }

// The volume a key holds, written as 0.5 first when the first-run step has not.
float volumeOrHalf(engine::PrefStore& prefs, const char* key) { return keys::readOrCreate(prefs, key, 0.5f); }
}  // namespace

// Members are registered under separate string names, so renaming a member in C++ does not rename
// what is registered here.
void main_menu_1::reflect(engine::TypeBuilder<main_menu_1>& t) {
    t.field("main_menu_panel", &main_menu_1::main_menu_panel)
        .field("level_selection_panel", &main_menu_1::level_selection_panel)
        .field("setting_menu_panel", &main_menu_1::setting_menu_panel)
        .field("Weapon_Selection", &main_menu_1::Weapon_Selection)
        .field("character_selection", &main_menu_1::character_selection)
        .field("store_panel", &main_menu_1::store_panel)
        .field("loading_panel", &main_menu_1::loading_panel)
        .field("rate_us_panel", &main_menu_1::rate_us_panel)
        .field("want_to_rate", &main_menu_1::want_to_rate)
        .field("share_panel", &main_menu_1::share_panel)
        .field("close_btn", &main_menu_1::close_btn)
        .field("anim", &main_menu_1::anim)
        .field("coins_text", &main_menu_1::coins_text)
        .field("ads_obj", &main_menu_1::ads_obj)
        .method("play_btn_presssed", &main_menu_1::play_btn_presssed)
        .method("back_level_selection", &main_menu_1::back_level_selection)
        .method("level_btn_pressed", &main_menu_1::level_btn_pressed)
        .method("play_btn_level", &main_menu_1::play_btn_level)
        .method("open_character_selection", &main_menu_1::open_character_selection)
        .method("back_pressed_character", &main_menu_1::back_pressed_character)
        .method("open_weapon_selection", &main_menu_1::open_weapon_selection)
        .method("open_store", &main_menu_1::open_store)
        .method("open_settings", &main_menu_1::open_settings)
        .method("back_settings", &main_menu_1::back_settings)
        .method("music_clicked", &main_menu_1::music_clicked)
        .method("sound_clicked", &main_menu_1::sound_clicked)
        .method("more_game_pressed", &main_menu_1::more_game_pressed)
        .method("privacy_link", &main_menu_1::privacy_link)
        .method("rate_us_main_menu", &main_menu_1::rate_us_main_menu)
        .method("simple_share", &main_menu_1::simple_share)
        .method("exit", &main_menu_1::exit)
        .method("yes_or_no", &main_menu_1::yes_or_no)
        .method("close_btn_rate_us", &main_menu_1::close_btn_rate_us)
        .method("close_btn_share_us", &main_menu_1::close_btn_share_us)
        .method("close_share_btn", &main_menu_1::close_share_btn)
        .method("update_coins", &main_menu_1::update_coins)
        .method("back_store", &main_menu_1::back_store);
}

void main_menu_1::onStart() {
    engine::PrefStore& prefs = world().prefs();
    world().time().setTargetFrameRate(60);
    isMusicMute = musicMuted(prefs);
    isSoundMute = soundMuted(prefs);
    // The shared volumes are filled from the saved values at each menu start, so GameManager1 does
    // not keep numbers from before.
    GameManager1::sound_volume = volumeOrHalf(prefs, keys::sound_value);
    GameManager1::music_volume = volumeOrHalf(prefs, keys::music_value);
    level_no = game_data::Instance(world()).levels_unlocked();

    // A level left by its home button opens on the main panel like a fresh start; its next button opens
    // on level selection.
    const bool openOnLevelSelection = coming_from_inner_scene && !IngameGui::home_btn;
    // Both flags are cleared only after the choice above has been made from them. Left set, they
    // would steer the next menu start too, even if no level had set them again.
    coming_from_inner_scene = false;
    IngameGui::home_btn = false;
    if (openOnLevelSelection) {
        setShown(main_menu_panel, false);
        setShown(level_selection_panel, true);
        setShown(close_btn, false);  // as the play button leaves it
    } else {
        setShown(main_menu_panel, true);
    }
    // A tagged entity found in the world replaces the reference held in the field; when none is
    // found the field keeps what it had.
    if (engine::Entity* promo = world().findWithTag(tags::ads_obj)) ads_obj = promo;
    update_coins();
}


// Reads the saved balance afresh instead of adjusting a running count, so the member and the
// caption follow changes made elsewhere. The caption is optional, but total_coins is updated
// either way.
void main_menu_1::update_coins() {
    total_coins = keys::readInt(world().prefs(), keys::total_coins);
    if (coins_text) coins_text->text = std::to_string(total_coins);
}

void main_menu_1::play_btn_presssed() {
    menuClick(world());
    setShown(main_menu_panel, false);
    setShown(level_selection_panel, true);
    for (const auto& a : anim) setShown(a, false);
    setShown(close_btn, false);
}

// Undoes the panel and close button changes of play_btn_presssed, so the two handlers need to stay
// in step.
void main_menu_1::back_level_selection() {
    menuClick(world());
    setShown(level_selection_panel, false);
    setShown(main_menu_panel, true);
    setShown(close_btn, true);
}

void main_menu_1::level_btn_pressed(int n) {
    game_data& data = game_data::Instance(world());
    // A locked button may still be pressed (an input script clicks any named button): it starts nothing.
    const int newest = data.levels_unlocked();
    // The range is tested before the lock: with 30 levels unlocked, 22 is still refused here
    // because a mission has 21 buttons.
    if (n < 1 || n > mission_sel_locking::levels_in_mission) {
        engine::log::warning("level " + std::to_string(n) + " is not one of the mission's levels (1 to " +
                             std::to_string(mission_sel_locking::levels_in_mission) + ")");
        return;
    }
    // The newest level itself is allowed: with 5 unlocked, 5 goes on and 6 is refused. Both
    // refusals return before the chosen level changes, so an earlier choice stays in place.
    if (n > newest) {
        engine::log::warning("level " + std::to_string(n) + " is locked: " + std::to_string(newest) + " unlocked");
        return;
    }
    menuClick(world());
    level_no = n;
    // This is the number that play_btn_level and the level start event read later; the component's
    // own level_no is not what carries the choice into the level.
    data.level_no = n;
    // The panel opens first, so it is what hides the selection and what shows it again if the level cannot load.
    openLevel();
    setShown(level_selection_panel, false);
}

void main_menu_1::play_btn_level() {
    game_data& data = game_data::Instance(world());
    // The selection may be stale (an older run, a lowered count): only an unlocked level is played.
    const int newest = data.levels_unlocked();
    // With 5 levels unlocked, a stored 3 is kept, while 0 or 8 becomes 5.
    if (data.level_no < 1 || data.level_no > newest) data.level_no = newest;
    openLevel();
}

// Shared last step of both ways into a level. The chosen number must already be in game_data,
// because the message carries only the scene name, which is the same for every level.
void main_menu_1::openLevel() {
    if (!loading_panel) {
        engine::log::warning("No loading panel set on " + entity().name());
        return;
    }
    // The panel is switched on before the message, since opening it resets its loading state; in
    // the other order that reset could wipe what the load had begun.
    loading_panel->setActive(true);
    loading_panel->sendMessage(menu_messages::start_loading, std::string(levelScene), engine::Receiver::Required);
}

void main_menu_1::open_character_selection() {
    menuClick(world());
    setShown(character_selection, true);  // the panel puts this canvas on its plane while it shows
    setShown(main_menu_panel, false);
}

// Returns to the main panel and then asks each tagged stage to hide its contents; tagged entities
// without the stage component are skipped.
void main_menu_1::back_pressed_character() {
    setShown(character_selection, false);
    setShown(main_menu_panel, true);
    // The stage itself stays: the panel finds it by its tag when it opens again.
    for (engine::Entity* stage : world().findAllWithTag(menu_messages::characters))
        if (auto* env = stage->getComponent<characer_selection_env>()) env->hide_all();
}

void main_menu_1::open_weapon_selection() {
    menuClick(world());
    // The character panel stays open underneath, so only its model is asked to step aside, and
    // only if that panel is really visible.
    if (showing(character_selection)) character_selection->sendMessage(menu_messages::make_character_disable);
    setShown(Weapon_Selection, true);
}

void main_menu_1::open_store() {
    menuClick(world());
    // The store's own flag is tested here, not the parent chain, so an already opened store is not
    // activated again.
    if (store_panel && !store_panel->activeSelf()) store_panel->setActive(true);
    if (showing(character_selection)) character_selection->sendMessage(menu_messages::make_character_disable);
}

// The store's back button closes the store first; the character panel it covered gets its model back.
void main_menu_1::back_store() {
    // The balance may have changed while the store was open, so the caption is refreshed whether
    // or not the character panel lies beneath.
    update_coins();
    if (showing(character_selection)) character_selection->sendMessage(menu_messages::make_character_enable);
}

void main_menu_1::open_settings() {
    menuClick(world());
    setShown(setting_menu_panel, true);
    setShown(main_menu_panel, false);
}

void main_menu_1::back_settings() {
    menuClick(world());
    setShown(setting_menu_panel, false);
    setShown(main_menu_panel, true);
}

// Flips the mute state and writes it to three places that must agree: this component, the saved
// preference and GameManager1. Starting unmuted, one press gives true and stores "yes"; the next
// gives false and stores "no". The button is told last, and a missing button does not stop the
// change.
void main_menu_1::music_clicked(engine::Ref<engine::Entity> button) {
    menuClick(world());
    isMusicMute = !isMusicMute;
    world().prefs().setString(keys::music, isMusicMute ? "yes" : "no");
    GameManager1::isMusicMute = isMusicMute;
    if (button) button->sendMessage(menu_messages::sprite_swap);
}

// Works as the music toggle does on its own key and flag, but sends a different swap message, so
// the two buttons can be answered separately.
void main_menu_1::sound_clicked(engine::Ref<engine::Entity> button) {
    isSoundMute = !isSoundMute;
    world().prefs().setString(keys::sound, isSoundMute ? "yes" : "no");
    GameManager1::isSoundMute = isSoundMute;
    if (button) button->sendMessage(menu_messages::sprite_swap2);
}

void main_menu_1::more_game_pressed() {
    menuClick(world());
    // A link that has been filled in wins; the page derived from the world is only the fallback
    // for an empty one.
    store_pages::open(links::more_games_link.empty() ? links::moreGamesPage(world()) : links::more_games_link);
}

void main_menu_1::privacy_link() {
    menuClick(world());
    store_pages::open(links::privacyPage(world()));
}

void main_menu_1::rate_us_main_menu() {
    menuClick(world());
    // Only a link that opened counts as rated, so a failed one leaves the in-level prompt to ask again.
    if (engine::links::open(links::rate_us_link)) world().prefs().setInt(keys::rate_us_pressed, 1);
}

void main_menu_1::simple_share() {
    Share::inScene(world());
    menuClick(world());
}

// Reads the saved answer: -1 means not answered, 0 no, 1 yes. At -1 the first press shows the
// question and sets once; a second press without an answer quits, so the question cannot trap the
// player. A stored 1 opens the rating panel on every press, and 0 quits directly.
void main_menu_1::exit() {
    menuClick(world());
    const int answer = keys::readInt(world().prefs(), keys::yes_no_rate_us);
    if (!once && answer == -1) {
        setShown(want_to_rate, true);
        once = true;
    } else if (answer == 1) {
        setShown(rate_us_panel, true);
    } else {
        quitApplication();
    }
}

// Only 1 counts as yes; any other value is stored as 0. The answer is saved before quitting so
// that later exits can follow it without asking again.
void main_menu_1::yes_or_no(int k) {
    setShown(want_to_rate, false);
    const bool likesIt = k == 1;
    world().prefs().setInt(keys::yes_no_rate_us, likesIt ? 1 : 0);
    if (likesIt)
        setShown(rate_us_panel, true);
    else
        quitApplication();
}

// The rating panel is opened on the way out, so closing it completes the exit instead of returning
// to the menu.
void main_menu_1::close_btn_rate_us() { quitApplication(); }
void main_menu_1::close_btn_share_us() { quitApplication(); }

void main_menu_1::close_share_btn() {
    setShown(share_panel, false);
    quitApplication();
}

void main_menu_1::quitApplication() { world().quit(); }

}  // namespace game
