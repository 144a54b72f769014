// The level's result: its coins, the first-clear unlock, the result panels and the rewards offered on them.
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Widgets.h"
#include "engine/world/World.h"
#include "game/enemies/GameManager.h"
#include "game/meta/SavedKeys.h"
#include "game/meta/level_analytics.h"
#include "game/meta/game_data.h"
#include "game/meta/show_values.h"
#include "game/ui/IngameGui.h"
#include "game/ui/LevelResult.h"

namespace game {

namespace {
constexpr int shareReward = 100;

void addCoins(engine::PrefStore& prefs, int coins) {
    prefs.setInt(keys::total_coins, keys::readInt(prefs, keys::total_coins) + coins);
}
}  // namespace

void IngameGui::game_ended(bool won) {
    // One result a level: a second end would pay the level twice.
    if (resultShown_) return;
    resultShown_ = true;
    engine::World& w = world();
    engine::PrefStore& prefs = w.prefs();
    game_data& data = game_data::Instance(w);

    setVocals(false);
    game_ended_bool = true;
    game_status = won;
    total_coins = keys::readInt(prefs, keys::total_coins);
    enemies_killed = GameManager::total_enemies_killed;
    const float t = time_remain;
    level_coins += level_result::paceBonus(t, enemies_killed);

    // Everything the end changes is saved as one transaction: a first clear killed halfway would
    // otherwise keep its coins without the unlock, or the unlock without the coins.
    engine::PrefStore::Batch saved;
    if (keys::readInt(prefs, keys::first_time) == 0) saved.setInt(keys::first_time, 1);
    if (won) {
        if (level_success_panel)
            if (auto* analytics = level_success_panel->getComponent<level_complete_analytics>())
                analytics->push_level_complete_data(level_no);
        const int unlocked = data.levels_unlocked();
        if (level_no >= unlocked) {
            if (unlocked == level_result::powerKillUnlockCount)
                saved.setInt(keys::instant_power_kill,
                             keys::readInt(prefs, keys::instant_power_kill) + level_result::powerKillsForUnlock);
            level_coins = level_result::firstClearCoins(level_no);
            saved.setInt(keys::levels_unlocked, unlocked + 1);
        }
        total_coins += level_coins;
        saved.setInt(keys::total_coins, total_coins);
    }
    prefs.write([&saved](engine::PrefStore::Batch& b) { b = saved; });

    if (won) {
        showEnd(level_success_panel);
        writeResultTexts(game_end_total_coins.get(), game_end_total_time.get(), game_end_enemies_killed.get(), level_coins);
        if (data.level_no > 2) oprn_rate_check();
    } else {
        // A lost level adds nothing: the panel shows the balance as it stands.
        writeResultTexts(level_failed_total_coins.get(), level_failed_total_time.get(), level_failed_enemies_killed.get(),
                         total_coins);
        showEnd(level_fail_panel);
    }
    show_values::showAll(w);
    Show_Banner();
    show_ad_without_date_checker("");
    const Result r = *result();
    engine::trace::event("result", {{"won", r.won}, {"coins", std::int64_t{r.coins}}, {"time", double{r.time}},
                                    {"kills", std::int64_t{r.kills}}});
    engine::log::info(won ? "level complete: " + std::to_string(level_coins) + " coins" : "level failed");
}

std::optional<IngameGui::Result> IngameGui::result() const {
    if (!resultShown_) return std::nullopt;
    const engine::Entity* panel = (game_status ? level_success_panel : level_fail_panel).get();
    return Result{game_status, game_status ? level_coins : 0, time_remain, enemies_killed,
                  panel && panel->activeInHierarchy() ? panel->name() : std::string()};
}

void IngameGui::showEnd(engine::Ref<engine::Entity>& panel) {
    showPanel(ingame_panel, false);
    showPanel(pause_panel, false);
    showPanel(panel, true);
}

void IngameGui::writeResultTexts(engine::Text* coins, engine::Text* time, engine::Text* kills, int shownCoins) {
    if (coins) coins->text = std::to_string(shownCoins);
    if (time) time->text = level_result::panelTime(time_remain);
    if (kills) kills->text = std::to_string(enemies_killed);
}

// ---- rewards ----

// The success panel's reward button (reward_video_interface) calls this once its video has been watched.
void IngameGui::reward_video_add_coins() {
    // The video doubles the level's coins once: a second completion (or a replayed callback) pays nothing.
    if (!resultShown_ || !game_status || videoRewarded_) return;
    videoRewarded_ = true;
    engine::PrefStore& prefs = world().prefs();
    addCoins(prefs, level_coins);
    total_coins = keys::readInt(prefs, keys::total_coins);
    showPanel(doubled_panel, true);
    level_coins *= 2;
    const std::string shown = std::to_string(level_coins);
    if (double_coins_text) double_coins_text->text = shown;
    if (game_end_total_coins) game_end_total_coins->text = shown;
}

void IngameGui::ok_pressed_doubled() { showPanel(doubled_panel, false); }

// The share offer's share action (share_game) pays through this after sharing.
void IngameGui::share_add_coins() {
    // One share reward a result, however often the share action reports back.
    if (!resultShown_ || shareRewarded_) return;
    shareRewarded_ = true;
    addCoins(world().prefs(), shareReward);
    total_coins += shareReward;
    if (game_end_total_coins) game_end_total_coins->text = std::to_string(total_coins);
}

void IngameGui::ok_pressed_share_added_coins() {
    showPanel(share_us_panel, false);
    showPanel(share_added_coins, false);
}

}  // namespace game
