#pragma once
// Starts a level: spawns the selected character and the level's environment, holds the game still
// behind the start panel and lets it go when the player taps start.
#include <string>
#include <vector>

#include "engine/data/TemplateRef.h"
#include "engine/object/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Entity;
struct SceneInfo;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class custom_banner_timer;

class game_starter : public engine::Component {
public:
    std::vector<engine::TemplateRef> PlayerTemplates;
    std::vector<engine::TemplateRef> levels;  // the last one is level 21's
    engine::Ref<engine::Entity> level_start_panel;
    engine::Ref<engine::Entity> ingame_panel;
    engine::Ref<engine::Entity> vocals_sound;
    engine::Ref<engine::Entity> camera_obj;
    engine::Ref<engine::Entity> info;
    bool once_called = false;
    engine::Ref<engine::Entity> ads_obj;
    engine::Ref<custom_banner_timer> banner_script;  // the house banner Hide_Banner closes

    // The environment of level n among `count` entries: n = 21 the last, n > 3 a random one of the
    // others, else entry n; -1 when there is nothing to choose.
    static int environmentIndex(int n, int count);

    void start_the_game();
    // The ad requests scene controls may make (the shared rules of game/ads/AdPlacement.h; game_starter_ads.cpp).
    void Show_Banner();
    void Hide_Banner();
    void show_ad_without_date_checker(std::string key);
    void show_ad_with_date_checker(std::string key);
    // "<network key>,<last level>": the key's network up to that level, any network past it.
    void show_ad_network_specific(std::string request);
    engine::Entity* player() const { return player_.get(); }

    void onCreate() override;
    void onStart() override;
    void onDestroy() override;
    static void reflect(engine::TypeBuilder<game_starter>& t);

private:
    void holdAfterSceneLoad(const engine::SceneInfo& scene);
    engine::Ref<engine::Entity> player_;
};

}  // namespace game
