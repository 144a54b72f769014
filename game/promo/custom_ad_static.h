#pragma once
// A promotion built from scene data only: a random game of the scene's list every 5 s of scaled time.
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/object/Component.h"
#include "engine/sequence/Sequence.h"
#include "game/promo/PromoPicture.h"

namespace engine {
class Entity;
class Text;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class custom_ad_static : public engine::Component {
public:
    engine::Ref<engine::Entity> icon;  // carries the image widget
    engine::Ref<engine::Text> game_name;
    std::vector<PromoPicture> game_images;
    std::vector<std::string> game_names;
    std::vector<std::string> games_links;  // package ids
    std::string pkg_id;

    void onActivate() override;

    void open_link();
    void open_sponsored_link();

    static void reflect(engine::TypeBuilder<custom_ad_static>& t);

private:
    engine::Sequence rotation();
};

}  // namespace game
