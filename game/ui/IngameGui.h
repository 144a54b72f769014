#pragma once
// The level's heads-up interface and its result. It shows what combat, the waves and the health report
// (clock, consumable counts, cooldowns, the boss's bar), forwards the player's presses (consumables,
// pause, help, audio toggles, the ways out of the level) and, at "game_ended", turns the fight into
// coins, an unlock and the success or failure panel. Split by concern: IngameGui.cpp (start-up, frame
// work, HUD), IngameGuiPanels.cpp (pause, help, audio, leaving) and IngameGuiResults.cpp (the result
// and its rewards).
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Name.h"
#include "engine/object/Component.h"

namespace engine {
class Button;
class Entity;
class Image;
class Text;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class GameManager;
class store_item_controller;
class custom_banner_timer;

class IngameGui : public engine::Component {
public:
    // ---- the HUD ----
    engine::Ref<engine::Entity> ingame_panel;
    engine::Ref<engine::Entity> Joy_stick, Joy_stick_handle;
    engine::Ref<engine::Entity> controls;
    engine::Ref<engine::Button> SwapController;
    engine::Ref<engine::Entity> pause_panel, help_panel, store_panel, loading_panel;
    engine::Ref<engine::Entity> vocals_sound;
    engine::Ref<engine::Text> power_count, medi_kit_count;
    engine::Ref<engine::Entity> intant_power_go;
    engine::Ref<engine::Image> Hurricane_Refresh_Content, Sword_Refresh_Content;
    bool is_Waiting_For_Hurricane = false, is_Waiting_For_Sword = false;
    float waitTime_For_Hurricane = 7, waitTime_For_Sword = 12;
    bool once_Hurricane = false, once_Sword = false;
    float time_remain = 0;  // elapsed, not remaining: the level clock counts up
    engine::Ref<engine::Text> time_remain_text;
    engine::Ref<engine::Entity> BossHealthBar;
    engine::Ref<engine::Image> boss_image_bar_to_fill;
    engine::Ref<engine::Entity> superSonicBtn;
    engine::Ref<engine::Text> bullets;
    engine::Ref<engine::Entity> reload_btn;
    int total_power_packs = 0, total_medic_packs = 0;
    int total_coins = 0;
    int level_no = 1;
    bool game_ended_bool = false;
    bool isMusicMute = false, isSoundMute = false;
    engine::Ref<store_item_controller> store_controller;
    engine::Ref<engine::Entity> ads_obj;
    engine::Ref<custom_banner_timer> banner_script;  // the house banner Hide_Banner closes
    // The level was left with the home button; the main menu reads it to reopen on its main panel.
    static bool home_btn;

    // ---- the result ----
    bool game_status = false;
    int level_coins = 0;
    int enemies_killed = 0;
    engine::Ref<engine::Entity> level_success_panel, level_fail_panel;
    engine::Ref<engine::Text> game_end_total_coins, game_end_total_time, game_end_enemies_killed;
    engine::Ref<engine::Text> level_failed_total_coins, level_failed_total_time, level_failed_enemies_killed;
    engine::Ref<engine::Entity> doubled_panel;
    engine::Ref<engine::Text> double_coins_text;
    engine::Ref<engine::Entity> share_us_panel, share_added_coins;
    // The rating prompt after a won level (IngameGuiRating.cpp): the question whether the player likes
    // the game, the rating panel, and what is shown along with the rating or share panel.
    engine::Ref<engine::Entity> rate_us_panel, want_to_rate;
    std::vector<engine::Ref<engine::Entity>> btns;

    // Consumables.
    void medic_presssed();
    void intant_power_btn_pressed();
    void back_of_store_ingame();
    // The two counts as the consumables controller last pushed them.
    void show_counts(int power, int medic);

    // The ad requests scene controls may make (the shared rules of game/ads/AdPlacement.h; IngameGuiAds.cpp).
    void Show_Banner();
    void Hide_Banner();
    void show_ad_without_date_checker(std::string key);
    void show_ad_with_date_checker(std::string key);
    // "<network key>,<last level>": the key's network up to that level, any network past it.
    void show_ad_network_specific(std::string request);

    // Pause, help, audio and the ways out (IngameGuiPanels.cpp).
    void game_pause();
    void resume_pressed();
    void open_help_panel();
    void resume_help();
    void restart_btn_pressed();
    void home_btn_pressed();
    void next_btn_pressed();
    void music_clicked(engine::Ref<engine::Entity> button);
    void sound_clicked(engine::Ref<engine::Entity> button);

    // Combat's hooks.
    void Refresh_Hurricane();
    void Refresh_Sword();
    void EnableSuperSonicBtn();
    void DisableSuperSonicBtn();
    void DeactiveIngamePanel();
    void setActiveIngamePanel();
    void make_controls_false();

    // The boss's bar.
    void ShowBossHealthBar();
    void UpdateBossHealthBar(float percentage);
    void HideOnDestroy();

    void update_time_gui();

    // The ammunition widgets of the touch layout.
    void display_bullets(int n);
    void reload_btn_active();
    void reload_btn_pressed();

    // The result and its rewards (IngameGuiResults.cpp).
    void game_ended(bool won);
    void reward_video_add_coins();
    void ok_pressed_doubled();
    void share_add_coins();
    void ok_pressed_share_added_coins();

    // Rating and sharing (IngameGuiRating.cpp).
    void oprn_rate_check();
    // 0 (no) turns the rating buttons into more-games buttons, 1 (yes) offers the rating; others do nothing.
    void yes_or_no(int answer);
    void check_is_heyzap_avail();
    void rate_us_pressed();
    void rate_us_clossed();
    void simple_rate_us();
    void share_game();
    void simple_share();
    void share_close_btn();
    void open_more_Games1();

    // The level's result once "game_ended" arrived: won, the coins it added to the balance, its time and
    // kills, and the result panel on screen (empty once it has been left).
    struct Result {
        bool won = false;
        int coins = 0;
        float time = 0;
        int kills = 0;
        std::string panel;
    };
    std::optional<Result> result() const;

    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    static void reflect(engine::TypeBuilder<IngameGui>& t);

private:
    // The hurricane's and the sword's cooldowns run the same way on their own fields.
    struct Cooldown {
        engine::Ref<engine::Image>& overlay;
        bool& waiting;
        float& waitTime;
        bool& handled;
        engine::Name timerTag;
    };
    Cooldown hurricane();
    Cooldown sword();
    void startCooldown(Cooldown c);
    void runCooldown(Cooldown c);

    void findTouchControls();
    void openStore();
    void setVocals(bool on);
    void openLoadingPanel();
    void showPanel(engine::Ref<engine::Entity>& panel, bool shown);
    void showEnd(engine::Ref<engine::Entity>& panel);
    void writeResultTexts(engine::Text* coins, engine::Text* time, engine::Text* kills, int shownCoins);
    void setJoystickCatchesTouches(bool catches);

    engine::Ref<GameManager> game_manager_;
    bool resultShown_ = false;
    // Each reward pays once a result.
    bool videoRewarded_ = false, shareRewarded_ = false;
};

}  // namespace game
