// The in-game interface's panels: pause and help, the audio toggles, and the three ways out of a level.
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/Camera.h"
#include "engine/world/World.h"
#include "game/audio/AudioPrefs.h"
#include "game/audio/GameManager1.h"
#include "game/core/GameTimeScale.h"
#include "game/core/Names.h"
#include "game/meta/SavedKeys.h"
#include "game/meta/MenuClick.h"
#include "game/meta/game_data.h"
#include "game/meta/main_menu_1.h"
#include "game/ui/HudNames.h"
#include "game/ui/IngameGui.h"

namespace game {

// ---- pause and help ----

void IngameGui::game_pause() {
    Show_Banner();
    show_ad_without_date_checker("");
    setVocals(false);
    GameTimeScale::set(world(), 0);
    showPanel(pause_panel, true);
}

void IngameGui::resume_pressed() {
    Hide_Banner();
    setVocals(true);
    GameTimeScale::set(world(), 1);
    showPanel(pause_panel, false);
}

void IngameGui::open_help_panel() {
    GameTimeScale::set(world(), 0);
    showPanel(help_panel, true);
}

void IngameGui::resume_help() {
    showPanel(help_panel, false);
    // Help opened from the pause panel goes back to the pause, which still holds the game.
    if (!pause_panel || !pause_panel->activeSelf()) GameTimeScale::set(world(), 1);
}

// ---- the audio toggles ----

namespace {
// Writes the switch and carries it to the mixer at once, so the toggle is heard as it is pressed.
void storeMute(engine::World& world, const char* key, bool muted) {
    world.prefs().setString(key, muted ? "yes" : "no");
    applyAudioSettings(world.prefs(), engine::AudioSystem::of(world));
}
}  // namespace

void IngameGui::music_clicked(engine::Ref<engine::Entity> button) {
    menuClick(world());
    isMusicMute = !isMusicMute;
    storeMute(world(), keys::music, isMusicMute);
    GameManager1::isMusicMute = isMusicMute;
    if (button) button->sendMessage(menu_messages::sprite_swap);
}

void IngameGui::sound_clicked(engine::Ref<engine::Entity> button) {
    isSoundMute = !isSoundMute;
    storeMute(world(), keys::sound, isSoundMute);
    GameManager1::isSoundMute = isSoundMute;
    if (button) button->sendMessage(menu_messages::sprite_swap2);
}

// ---- leaving the level ----

void IngameGui::openLoadingPanel() {
    if (!loading_panel) {
        engine::log::error("no loading panel on " + entity().name() + " to leave the level through");
        return;
    }
    loading_panel->setActive(true);
}

void IngameGui::restart_btn_pressed() {
    openLoadingPanel();
    if (loading_panel) loading_panel->sendMessage(menu_messages::start_loading_loaded);
}

void IngameGui::home_btn_pressed() {
    home_btn = true;
    main_menu_1::coming_from_inner_scene = true;
    openLoadingPanel();
    if (loading_panel) loading_panel->sendMessage(menu_messages::start_loading, std::string(hud_names::main_menu_scene));
    GameTimeScale::set(world(), 1);
}

void IngameGui::next_btn_pressed() {
    main_menu_1::coming_from_inner_scene = true;  // the menu reopens on level selection
    engine::PrefStore& prefs = world().prefs();
    prefs.setInt(keys::next_btn_counter, keys::readInt(prefs, keys::next_btn_counter) + 1);
    game_data::Instance(world()).level_no = level_no + 1;
    openLoadingPanel();
    if (loading_panel) loading_panel->sendMessage(menu_messages::start_loading, std::string(hud_names::main_menu_scene));
}

}  // namespace game
