/*
 * Sets a level up in a fixed order: onCreate stops game time, then spawns the player, the
 * environment and the input manager, and onStart asks for the banner and, past level 1, an ad.
 * Time stays at 0 until start_the_game sets it to 1. once_called ties the two halves together: it
 * makes the start happen once and keeps the scene-load hold from stopping a level that already
 * runs.
 */
#include "game/level/game_starter.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/data/Reflect.h"
#include "engine/world/World.h"
#include "engine/prefs/PrefStore.h"
#include "game/core/GameTimeScale.h"
#include "game/core/Names.h"
#include "game/enemies/GameManager.h"
#include "game/meta/SavedKeys.h"
#include "game/meta/game_data.h"
#include "game/promo/custom_banner_timer.h"
#include "game/promo/Get_Data_From_Server.h"

namespace game {

void game_starter::reflect(engine::TypeBuilder<game_starter>& t) {
    t.field("PlayerTemplates", &game_starter::PlayerTemplates)
        .field("levels", &game_starter::levels)
        .field("level_start_panel", &game_starter::level_start_panel)
        .field("ingame_panel", &game_starter::ingame_panel)
        .field("vocals_sound", &game_starter::vocals_sound)
        .field("camera_obj", &game_starter::camera_obj)
        .field("info", &game_starter::info)
        .field("banner_script", &game_starter::banner_script)
        .method("start_the_game", &game_starter::start_the_game)
        .method("Show_Banner", &game_starter::Show_Banner)
        .method("Hide_Banner", &game_starter::Hide_Banner)
        .method("show_ad_without_date_checker", &game_starter::show_ad_without_date_checker)
        .method("show_ad_with_date_checker", &game_starter::show_ad_with_date_checker)
        .method("show_ad_network_specific", &game_starter::show_ad_network_specific);
}

// The order of the tests matters: 21 is also above 3, so it must be caught first. With 5 entries,
// level 21 gives 4, level 7 a random one of 0 to 3, and level 2 gives 2. With a single entry,
// levels above 3 get entry 0.
int game_starter::environmentIndex(int n, int count) {
    if (count <= 0) return -1;
    if (n == 21) return count - 1;
    if (n > 3) return count > 1 ? engine::Random::range(0, count - 1) : 0;
    return n >= 0 && n < count ? n : -1;
}

void game_starter::onCreate() {
    engine::World& w = world();
    GameTimeScale::set(w, 0);
    // Other components of the level may set the time scale on creation after us (the level set-up applies
    // the settings asset): the hold is applied again once the whole scene has been created.
    w.scenes().sceneLoaded.add(this, &game_starter::holdAfterSceneLoad);
    if (level_start_panel) level_start_panel->setActive(true);

    game_data& data = game_data::Instance(w);
    int character = data.ist_character_no();
    // A stored selection without a template would index past the list: the first character plays instead.
    if (character < 0 || character >= static_cast<int>(PlayerTemplates.size()) || !PlayerTemplates[static_cast<std::size_t>(character)]) {
        engine::log::error("no player template for character " + std::to_string(character) + "; playing character 1");
        character = 1;
    }
    // Checked again because the fallback may be missing too: index 1 needs a list of at least two
    // entries. Without it player_ stays empty and the load failure is reported below.
    if (character < static_cast<int>(PlayerTemplates.size()) && PlayerTemplates[static_cast<std::size_t>(character)])
        player_ = w.spawn(PlayerTemplates[static_cast<std::size_t>(character)].name, transform().position(), engine::Quat::identity());
    if (!player_)
        w.reportLoadFailure("the level cannot be played: it has no player" +
                            (w.lastSpawnError().empty() ? std::string() : " (" + w.lastSpawnError() + ")"));

    const int n = data.level_no;
    const int env = environmentIndex(n, static_cast<int>(levels.size()));
    // A negative index or an empty entry is logged, and the level goes on without an environment.
    if (env >= 0 && levels[static_cast<std::size_t>(env)])
        w.spawn(levels[static_cast<std::size_t>(env)].name, {}, engine::Quat::identity());
    else
        engine::log::error("no level environment for level " + std::to_string(n));

    w.spawn("InputManager", {}, engine::Quat::identity());
    ads_obj = w.findWithTag(tags::ads_obj);
    GameManager::level_start_count += 1;
    // Every second start asks for more images: a count going from 1 to 2 does, from 2 to 3 does
    // not.
    if (GameManager::level_start_count % 2 == 0 && ads_obj)
        if (auto* feed = ads_obj->getComponent<Get_Data_From_Server>()) feed->check_more_inst_images();

    engine::PrefStore& prefs = w.prefs();
    // The read comes first in the condition, so the key is created on whichever level runs first,
    // while the panel opens on level 1 alone. Storing 1 keeps it from opening again.
    if (keys::readOrCreate(prefs, keys::info, 0) == 0 && n == 1) {
        if (info) info->setActive(true);
        prefs.setInt(keys::info, 1);
    }
}

void game_starter::holdAfterSceneLoad(const engine::SceneInfo&) {
    // One call is enough: left registered, the hold would run again at later scene loads.
    world().scenes().sceneLoaded.remove(this, &game_starter::holdAfterSceneLoad);
    if (!once_called) GameTimeScale::set(world(), 0);
}

// Covers an entity destroyed before the scene load was announced, whose handler is still
// registered.
void game_starter::onDestroy() { world().scenes().sceneLoaded.remove(this, &game_starter::holdAfterSceneLoad); }

void game_starter::onStart() {
    Show_Banner();
    if (game_data::Instance(world()).level_no != 1) show_ad_without_date_checker("");
    if (camera_obj) camera_obj->setActive(true);
}

void game_starter::start_the_game() {
    // Stands before the guard, so a repeated call still closes the banner but changes nothing
    // else.
    Hide_Banner();
    if (once_called) return;
    once_called = true;
    if (level_start_panel) level_start_panel->setActive(false);
    engine::PrefStore& prefs = world().prefs();
    if (game_data::Instance(world()).level_no == 1 && keys::readInt(prefs, keys::info) == 0) {
        if (info) info->setActive(false);
        prefs.setInt(keys::info, 1);
    }
    if (ingame_panel) ingame_panel->setActive(true);
    if (vocals_sound) vocals_sound->setActive(true);
    GameTimeScale::set(world(), 1);
}

}  // namespace game
