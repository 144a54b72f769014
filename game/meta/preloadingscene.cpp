/*
 * Prepares the saved defaults, begins loading the menu in the background and settles advertising
 * consent before showing the loading panel. Creation chooses the starting coins that the first-run
 * write then uses, so it must run before the start step. Known consent, a dialog answer and a
 * missing dialog all lead to openLoading, which initialises advertisements. The menu scene stays
 * held until now_start releases it.
 */
#include "game/meta/preloadingscene.h"

#include "engine/core/Log.h"
#include "engine/core/Resets.h"
#include "engine/data/Reflect.h"
#include "engine/world/World.h"
#include "engine/prefs/PrefStore.h"
#include "engine/services/Platform.h"
#include "engine/world/SceneManager.h"
#include "game/ads/Advertisements.h"
#include "game/ads/read_date.h"
#include "game/meta/SavedKeys.h"
#include "game/meta/show_values.h"

namespace game {

bool preloadingscene::ignore_country = false;

namespace {
[[maybe_unused]] const bool registered =
    engine::resets::add("preloadingscene", [] { preloadingscene::ignore_country = false; });
}  // namespace

void preloadingscene::reflect(engine::TypeBuilder<preloadingscene>& t) {
    t.field("default_coins", &preloadingscene::default_coins, engine::atLeast(0))
        .field("doNotIncreaseCoins", &preloadingscene::doNotIncreaseCoins)
        .field("doNotAlterDateChecker", &preloadingscene::doNotAlterDateChecker)
        .field("can_show_direct_rate_us", &preloadingscene::can_show_direct_rate_us)
        .field("can_ignour_country", &preloadingscene::can_ignour_country)
        .field("date_checker", &preloadingscene::date_checker)
        .field("dialog", &preloadingscene::dialog)
        .field("loading_panel", &preloadingscene::loading_panel)
        .field("ads_obj", &preloadingscene::ads_obj)
        .method("yes_consent", &preloadingscene::yes_consent)
        .method("now_start", &preloadingscene::now_start);
}

void preloadingscene::onCreate() {
    const bool development = engine::platform::facts().developmentBuild;
    // Coins and the country switch are assigned from the build type here regardless of what the
    // fields held before.
    default_coins = defaultCoinsFor(development, doNotIncreaseCoins);
    can_ignour_country = development;
    // A development build tries the gated ads and elements at once: its gate's date is long past.
    read_date* gate = date_checker ? date_checker->getComponent<read_date>() : nullptr;
    if (development && gate && !doNotAlterDateChecker) {
        gate->expected_year = 2010;
        // The check is run again after the year changes, because changing the field alone does not
        // repeat it.
        gate->Check_For_Release();
    }
}

// A release build gives 10 whatever the flag says; a development build gives 20 with the flag set
// and 999999 without it.
int preloadingscene::defaultCoinsFor(bool developmentBuild, bool doNotIncreaseCoins) {
    if (!developmentBuild) return 10;
    return doNotIncreaseCoins ? 20 : 999999;
}

void preloadingscene::onStart() {
    ignore_country = can_ignour_country;
    // The defaults are written before the menu load begins. Were the menu to start first, its own
    // fallback would create the volumes as 0.5, and this step would then leave them alone instead
    // of writing 1.0.
    firstRunStep();
    asyncOperation = world().scenes().loadAsync(menuScene);
    asyncOperation->allowSceneActivation = false;
    if (Advertisements::Instance(world()).consentWasSet()) {
        if (dialog) dialog->setActive(false);
        openLoading();
    } else if (dialog) {
        dialog->setActive(true);
    } else {
        // Nobody could answer: the game goes on unasked rather than waiting for ever.
        engine::log::warning("No consent dialog set on " + entity().name());
        openLoading();
    }
}

void preloadingscene::yes_consent(bool accepted) {
    // The answer is recorded before openLoading, so advertisements are initialised with the
    // consent already set.
    Advertisements::Instance(world()).setConsent(accepted);
    if (dialog) dialog->setActive(false);
    openLoading();
}

void preloadingscene::openLoading() {
    Advertisements::Instance(world()).initialise();
    if (loading_panel)
        loading_panel->setActive(true);
    else
        engine::log::warning("No loading panel set on " + entity().name());
}

// Lets the held menu scene take over; before the start step has created the load, the call does
// nothing.
void preloadingscene::now_start() {
    if (asyncOperation) asyncOperation->allowSceneActivation = true;
}

void preloadingscene::firstRunStep() {
    writeFirstRunDefaults(world().prefs(), default_coins, can_show_direct_rate_us);
    show_values::showAll(world());
}

void preloadingscene::writeFirstRunDefaults(engine::PrefStore& prefs, int defaultCoins, bool canShowDirectRateUs) {
    // With -1 the menu's exit asks its rating question first; with 1 it goes straight to the
    // rating panel.
    const int rateAnswer = canShowDirectRateUs ? 1 : -1;
    // One transaction: a first start that is cut short leaves either every default or none.
    prefs.write([&](engine::PrefStore::Batch& b) {
        // Existing keys are skipped, so this can run at every launch: a saved balance of 250 stays
        // 250, and only an absent one receives the default.
        auto setInt = [&](const char* key, int v) {
            if (!prefs.hasKey(key)) b.setInt(key, v);
        };
        auto setFloat = [&](const char* key, float v) {
            if (!prefs.hasKey(key)) b.setFloat(key, v);
        };
        // Matches the level start event, which compares this number with the level being played,
        // so level 1 is the first to be reported.
        setInt(keys::level_start_count, 1);
        setInt(keys::consent, -1);
        if (!prefs.hasKey(keys::which_country)) b.setString(keys::which_country, "");
        setFloat(keys::fake_loading_time_factor, 6.0f);
        setInt(keys::total_coins, defaultCoins);
        setFloat(keys::level_end_total_fps, 30.0f);
        setFloat(keys::sen_value, 0.5f);
        setInt(keys::air_strike_count, 2);
        setInt(keys::medic_pack_count, 2);
        setInt(keys::rocket_count, 15);
        setInt(keys::rate_us_pressed, 0);
        setInt(keys::yes_no_rate_us, rateAnswer);
        setInt(keys::levels_unlocked, 1);
        setFloat(keys::music_value, 1.0f);
        setFloat(keys::sound_value, 1.0f);
    });
}

}  // namespace game
