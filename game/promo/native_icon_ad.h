#pragma once
// A native-style icon ad inside a panel: a promoted game's icon and name, a new one every 3 s of scaled
// time while the panel is open. It takes the feed's icons afresh on every activation.
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/object/Component.h"
#include "engine/sequence/Sequence.h"
#include "game/promo/PromoPicture.h"

namespace engine {
class Image;
class Text;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class Get_Data_From_Server;

class native_icon_ad : public engine::Component {
public:
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> game_name;
    std::vector<PromoPicture> game_images;
    std::vector<std::string> game_names;
    std::vector<std::string> games_links;
    engine::Ref<Get_Data_From_Server> server_script;
    int rand = 0;

    void onActivate() override;

    void open_link();
    void open_sponsored_link();

    static void reflect(engine::TypeBuilder<native_icon_ad>& t);

private:
    engine::Sequence rotation();
};

}  // namespace game
