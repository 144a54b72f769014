/*
 * Sends level events through one shared function that joins the feed's account_name_is to a suffix
 * and attaches the level number. The start component gates its event with a saved counter, while
 * completion sends when called and failure sends on activation. Each component finds the feed
 * through the world and sends nothing when there is none.
 */
#include "game/meta/level_analytics.h"

#include <string>

#include "engine/data/Reflect.h"
#include "engine/prefs/PrefStore.h"
#include "engine/services/Analytics.h"
#include "engine/world/World.h"
#include "game/meta/SavedKeys.h"
#include "game/meta/game_data.h"
#include "game/promo/Get_Data_From_Server.h"

namespace game {

namespace level_analytics {

void send(const Get_Data_From_Server& feed, std::string_view suffix, int level) {
    engine::analytics::customEvent(feed.account_name_is + std::string(suffix), {{"level_number", level}});
}

}  // namespace level_analytics

void level_Start_analytics::reflect(engine::TypeBuilder<level_Start_analytics>& t) {
    t.field("server_script", &level_Start_analytics::server_script);
}

void level_Start_analytics::onStart() {
    engine::PrefStore& prefs = world().prefs();
    const int next = keys::readOrCreate(prefs, keys::level_start_count, 1);
    server_script = Get_Data_From_Server::find(world());
    game_data& data = game_data::Instance(world());
    // A level number of 0 becomes 1 before the comparison, so a scene started with no level chosen
    // counts as level 1.
    if (data.level_no <= 0) data.level_no += 1;
    const int n = data.level_no;
    // With 3 stored, replaying level 2 sends nothing, while starting level 3 sends and stores 4. A
    // missing feed also returns before the counter moves, so the level can still be reported at a
    // later start.
    if (!server_script || next != n) return;
    level_analytics::send(*server_script, "_Level_Start", n);
    prefs.setInt(keys::level_start_count, next + 1);
}

void level_complete_analytics::reflect(engine::TypeBuilder<level_complete_analytics>& t) {
    t.field("server_script", &level_complete_analytics::server_script)
        .method("push_level_complete_data", &level_complete_analytics::push_level_complete_data);
}

void level_complete_analytics::push_level_complete_data(int level_no) {
    if (!server_script) server_script = Get_Data_From_Server::find(world());
    if (server_script) level_analytics::send(*server_script, "_Level_Complete", level_no);
}

void level_fail_analytics::reflect(engine::TypeBuilder<level_fail_analytics>& t) {
    t.field("server_script", &level_fail_analytics::server_script);
}

void level_fail_analytics::onActivate() {
    server_script = Get_Data_From_Server::find(world());
    if (server_script) level_analytics::send(*server_script, "_Level_Fail", game_data::Instance(world()).level_no);
}

}  // namespace game
