#pragma once
// The main menu: its panels (level, character and weapon selection, store, settings, rating and sharing),
// the buttons that move between them, the audio toggles, the road into a level through the loading panel,
// and the exit dialog with its rating question.
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/object/Component.h"

namespace engine {
class Entity;
class Text;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class main_menu_1 : public engine::Component {
public:
    // The menu is entered from a level (set by the level's home and next buttons).
    static bool coming_from_inner_scene;
    static int mission_no;

    engine::Ref<engine::Entity> main_menu_panel, level_selection_panel, setting_menu_panel, Weapon_Selection,
        character_selection, store_panel, loading_panel, rate_us_panel, want_to_rate, share_panel, close_btn;
    std::vector<engine::Ref<engine::Entity>> anim;  // decorations of the title screen
    engine::Ref<engine::Text> coins_text;
    bool isMusicMute = false, isSoundMute = false;
    int total_coins = 0;
    int level_no = 0;  // the unlocked-level count read at start
    bool once = false;  // the rating question was asked during this visit
    engine::Ref<engine::Entity> ads_obj;

    // The level every level button and the play button load: one scene for every level.
    static constexpr const char* levelScene = "1";

    void play_btn_presssed();
    void back_level_selection();
    void level_btn_pressed(int n);
    void play_btn_level();
    void open_character_selection();
    void back_pressed_character();
    void open_weapon_selection();
    void open_store();
    void back_store();
    void open_settings();
    void back_settings();
    void music_clicked(engine::Ref<engine::Entity> button);
    void sound_clicked(engine::Ref<engine::Entity> button);
    void more_game_pressed();
    void privacy_link();
    void rate_us_main_menu();
    void simple_share();
    void exit();
    // The rating question's answers: 0 (no) stores 0 and quits, 1 (yes) stores 1 and offers the rating.
    void yes_or_no(int k);
    void close_btn_rate_us();
    void close_btn_share_us();
    void close_share_btn();
    void update_coins();

    void onStart() override;
    static void reflect(engine::TypeBuilder<main_menu_1>& t);

private:
    void openLevel();
    void quitApplication();
};

}  // namespace game
