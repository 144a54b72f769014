#pragma once
// The house interstitial: a full-screen promotion of one of the maker's games, shown when the ads facade
// has no network interstitial ready (its On_Show_Custom_Interstitial event). It shows the newest image the
// feed downloaded, or the scene's own picture of that slot when none arrived or the ad would promote
// this very game.
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/object/Component.h"
#include "game/promo/PromoPicture.h"

namespace engine {
class Entity;
class Image;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class Get_Data_From_Server;

class Custom_Interstitial : public engine::Component {
public:
    engine::Ref<engine::Entity> TimerImageObj;
    engine::Ref<engine::Image> inst_bg;  // its entity is the ad
    std::vector<PromoPicture> inst_images;
    std::vector<std::string> links;
    engine::Ref<Get_Data_From_Server> server_obj;
    int random_number_for_links = 0;

    void onStart() override;
    void onActivate() override;
    void onDeactivate() override;

    void Show_Custom_Interstitial();
    void open_game();
    void close_btn();
    void open_privacy();

    bool showing() const;

    static void reflect(engine::TypeBuilder<Custom_Interstitial>& t);

private:
    void hideAd();
    // The scene's own links, for a downloaded link the link check refuses when it is opened.
    std::vector<std::string> sceneLinks_;
};

}  // namespace game
