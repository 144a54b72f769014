/*
 * Looks up the Android plugin's class when a Share starts and keeps it in a static that later
 * shares read. share_game traces the press, then calls the plugin when the class is held; inScene
 * is the way in for callers that have only the world.
 */
#include "game/meta/Share.h"

#include "engine/core/Log.h"
#include "engine/core/Resets.h"
#include "engine/core/Trace.h"
#include "engine/data/Reflect.h"
#include "engine/services/Platform.h"
#include "engine/world/World.h"
#include "game/promo/links.h"

namespace game {

std::optional<engine::AndroidClass> Share::sharePluginClass;

namespace {
// The constant exists to run the registration during static initialization, hence maybe_unused.
[[maybe_unused]] const bool registered = engine::resets::add("share plugin", [] { Share::sharePluginClass.reset(); });

bool onAndroid() { return engine::platform::facts().kind == engine::PlatformKind::Android; }
}  // namespace

void Share::reflect(engine::TypeBuilder<Share>& t) { t.method("share_game", &Share::share_game); }

void Share::onStart() {
    if (!onAndroid()) return;
    // Each Share that starts on Android replaces the shared value, with an empty one if the lookup
    // fails.
    sharePluginClass = engine::android_bridge::findClass(pluginClassName);
    engine::log::info(sharePluginClass ? "sharePluginClass is not null" : "sharePluginClass is null");
}

void Share::share_game() {
    const bool toPlugin = onAndroid() && sharePluginClass;
    // Must stay above the return, or presses that reach no plugin would go untraced.
    engine::trace::event("share", {{"platform", engine::platform::name(engine::platform::facts().kind)},
                                   {"plugin", toPlugin}});
    if (!toPlugin) return;
    engine::log::info("share call start");
    engine::android_bridge::callStatic(*sharePluginClass, "share",
                                       {title, subject, std::string(textBeforeLink) + links::rate_us_link});
    engine::log::info("share call end");
}

void Share::inScene(engine::World& world) {
    if (Share* share = world.findComponent<Share>()) share->share_game();
}

}  // namespace game
