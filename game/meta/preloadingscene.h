#pragma once
// The preloading scene's start-up: the coins a fresh install starts with, the development-build testing
// mode, the first-run step that writes every missing default of the preference store, the advertising
// consent asked once, and the main menu loaded behind the loading bar with its activation held back.
#include <memory>

#include "engine/object/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class AsyncSceneLoad;
class Entity;
class PrefStore;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class preloadingscene : public engine::Component {
public:
    int default_coins = 10;
    bool doNotIncreaseCoins = false;
    bool doNotAlterDateChecker = false;
    bool can_show_direct_rate_us = false;
    bool can_ignour_country = false;
    engine::Ref<engine::Entity> date_checker;
    engine::Ref<engine::Entity> dialog;         // the consent question
    engine::Ref<engine::Entity> loading_panel;  // the loading bar
    engine::Ref<engine::Entity> ads_obj;
    std::shared_ptr<engine::AsyncSceneLoad> asyncOperation;  // "main_menu", held until the bar is full

    static constexpr const char* menuScene = "main_menu";

    // Read by the ad rules: the country rule is off (development builds).
    static bool ignore_country;

    // Writes each default whose key is absent, then refreshes the count labels.
    void firstRunStep();
    // The consent dialog's answer: stored, then the loading bar opens.
    void yes_consent(bool accepted);
    // Lets the held load of the main menu finish.
    void now_start();
    // The defaults alone, into a store: a run that starts past this scene gets them before its first scene,
    // with the coins the build table gives a scene whose flags are left as they come.
    static void writeFirstRunDefaults(engine::PrefStore& prefs, int defaultCoins, bool canShowDirectRateUs);
    static int defaultCoinsFor(bool developmentBuild, bool doNotIncreaseCoins);

    void onCreate() override;
    void onStart() override;
    static void reflect(engine::TypeBuilder<preloadingscene>& t);

private:
    void openLoading();
};

}  // namespace game
