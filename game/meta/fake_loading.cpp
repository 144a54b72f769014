/*
 * Adds up frame time from activation, fills the bar in proportion and starts the preloading
 * script's last step when the duration has passed. Each activation restarts the count and reads
 * the duration again, overwriting what content set for timeToLoad and canRun.
 */
#include "game/meta/fake_loading.h"

#include "engine/core/Log.h"
#include "engine/data/Reflect.h"
#include "engine/ui/Widgets.h"
#include "engine/world/World.h"
#include "game/meta/SavedKeys.h"
#include "game/meta/preloadingscene.h"

namespace game {

void fake_loading::reflect(engine::TypeBuilder<fake_loading>& t) {
    t.field("timeToLoad", &fake_loading::timeToLoad, engine::atLeast(0.0))
        .field("buttonToLoad", &fake_loading::buttonToLoad)
        .field("canRun", &fake_loading::canRun)
        .field("preloadingscene_script", &fake_loading::preloadingscene_script);
}

void fake_loading::onActivate() {
    if (buttonToLoad) {
        buttonToLoad->type = engine::ImageType::Filled;
        buttonToLoad->setFill(0);
    }
    canRun = true;
    duration = keys::readFloat(world().prefs(), keys::fake_loading_time_factor);
    timeToLoad = 0;
}

void fake_loading::onFrame() {
    if (!canRun) return;
    timeToLoad += world().time().deltaTime();
    // A zero duration (a store that says so) fills the bar at once rather than dividing by it.
    const float fill = duration > 0 ? timeToLoad / duration : 1.0f;
    if (buttonToLoad) buttonToLoad->setFill(fill);
    // With a duration of 2 seconds, 1 second gives a fill of 0.5. The time has to exceed 2, so the
    // last frame passes setFill a value slightly above 1.
    if (timeToLoad <= duration) return;
    // Cleared so that later frames return early and now_start is called once per activation.
    canRun = false;
    if (preloadingscene_script)
        preloadingscene_script->now_start();
    else
        engine::log::warning("No preloading scene set on " + entity().name());
}

}  // namespace game
