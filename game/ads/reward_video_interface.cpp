/*
 * Runs a reward button from its visibility to the payout. A press asks the facade for a rewarded
 * video, and the facade's callback leads to rewardVideoDone, which takes one of two paths: double
 * coins go through the in-game interface, while other rewards are added to the saved coin total
 * here. On mobile, the button's visibility is decided on activation and on start by whether a
 * video is loaded.
 */
#include "game/ads/reward_video_interface.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/data/Reflect.h"
#include "engine/prefs/PrefStore.h"
#include "engine/services/Platform.h"
#include "engine/ui/Widgets.h"
#include "engine/world/World.h"
#include "game/ads/Advertisements.h"
#include "game/meta/SavedKeys.h"
#include "game/meta/show_values.h"
#include "game/ui/IngameGui.h"

namespace game {

void reward_video_interface::reflect(engine::TypeBuilder<reward_video_interface>& t) {
    t.field("is_double_coins", &reward_video_interface::is_double_coins)
        .field("is_any_panel_to_enable", &reward_video_interface::is_any_panel_to_enable)
        .field("random_coins_or_not", &reward_video_interface::random_coins_or_not)
        .field("how_much_coins_to_give", &reward_video_interface::how_much_coins_to_give, engine::atLeast(0))
        .field("random_range_start", &reward_video_interface::random_range_start, engine::atLeast(0))
        .field("random_range_end", &reward_video_interface::random_range_end, engine::atLeast(0))
        .field("panel_to_enable_for_reward", &reward_video_interface::panel_to_enable_for_reward)
        .field("coins_text", &reward_video_interface::coins_text)
        .field("ingameGUI_script", &reward_video_interface::ingameGUI_script)
        .method("double_coins_pressed", &reward_video_interface::double_coins_pressed)
        .method("panel_close_button", &reward_video_interface::panel_close_button);
}

void reward_video_interface::onActivate() { showWhenVideoReady(); }
void reward_video_interface::onStart() { showWhenVideoReady(); }

void reward_video_interface::showWhenVideoReady() {
    // Desktop keeps the button as the scene has it; phones offer it only with a video to play.
    if (!engine::platform::facts().isMobile()) return;
    entity().setActive(Advertisements::Instance(world()).rewardedVideoReady());
}

void reward_video_interface::double_coins_pressed() {
    // The video ends later, when this component may no longer exist; the Ref lets the callback
    // find that out, and no reward is paid then.
    engine::Ref<reward_video_interface> self = this;
    Advertisements::Instance(world()).showRewardedVideo([self](bool completed, const std::string& network) {
        if (reward_video_interface* button = self.get()) button->rewardVideoDone(completed, network);
    });
    // The level's coins are doubled once: the button goes at once, whatever the video's outcome.
    if (is_double_coins) entity().setActive(false);
}

// The random range includes its start and excludes its end: 0 to 10 draws from 0 up to 9. The
// fixed amount ignores both bounds.
int reward_video_interface::amountToGrant() const {
    if (!random_coins_or_not) return how_much_coins_to_give;
    // An empty range (end at or below start) grants its lower bound rather than a draw from nothing.
    return engine::Random::range(random_range_start, random_range_end);
}

void reward_video_interface::rewardVideoDone(bool completed, const std::string&) {
    if (!completed) return;
    if (is_double_coins) {
        // The interface is searched for only when the field is unset, and the result is kept for
        // the next reward.
        if (!ingameGUI_script) ingameGUI_script = world().findComponent<IngameGui>(true);
        if (IngameGui* gui = ingameGUI_script.get())
            gui->reward_video_add_coins();
        else
            engine::log::warning("no in-game interface to double the coins on for " + entity().name() + "; no reward");
        entity().setActive(false);
        return;
    }
    // This flag controls the payment as well as the panel: without it, a completed video on a
    // button that does not double coins grants nothing. With it set, the coins are paid even if no
    // panel is assigned.
    if (!is_any_panel_to_enable) return;
    if (panel_to_enable_for_reward) panel_to_enable_for_reward->setActive(true);
    // Drawn once, so that the text and the saved total agree: with a fixed 10 and 250 coins saved,
    // the text reads 10 and the total becomes 260.
    const int amount = amountToGrant();
    if (coins_text) coins_text->text = std::to_string(amount);
    engine::PrefStore& prefs = world().prefs();
    prefs.setInt(keys::total_coins, keys::readInt(prefs, keys::total_coins) + amount);
    show_values::showAll(world());
}

void reward_video_interface::panel_close_button() { entity().setActive(false); }

}  // namespace game
