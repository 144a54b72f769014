#pragma once
// The preloading scene's start-up: the coins a fresh install starts with, the development-build testing
// mode, and the first-run step that writes every missing default of the preference store.
#include "engine/object/Component.h"
#include "engine/core/Handle.h"

namespace engine {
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

    // Read by the ad rules: the country rule is off (development builds).
    static bool ignore_country;

    // Writes each default whose key is absent, then refreshes the count labels.
    void firstRunStep();
    // The defaults alone, into a store: a run that starts past this scene gets them before its first scene,
    // with the coins the build table gives a scene whose flags are left as they come.
    static void writeFirstRunDefaults(engine::PrefStore& prefs, int defaultCoins, bool canShowDirectRateUs);
    static int defaultCoinsFor(bool developmentBuild, bool doNotIncreaseCoins);

    void onCreate() override;
    void onStart() override;
    static void reflect(engine::TypeBuilder<preloadingscene>& t);
};

}  // namespace game
