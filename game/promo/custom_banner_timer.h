#pragma once
// The house banner: a promoted game's icon and name, a new one every 3 s of scaled time, started and
// stopped by the panels (BannerHandlerScript) and hidden when the device is offline.
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/object/Component.h"
#include "engine/sequence/Sequence.h"
#include "game/promo/PromoPicture.h"

namespace engine {
class Entity;
class Image;
class Text;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class Get_Data_From_Server;

class custom_banner_timer : public engine::Component {
public:
    static constexpr const char* tag = "custom_banner_timer";

    engine::Ref<engine::Entity> banner_obj;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> game_name;
    std::vector<PromoPicture> game_images;
    std::vector<std::string> game_names;
    std::vector<std::string> games_links;
    int rand = 0;
    engine::Ref<Get_Data_From_Server> server_script;

    void onCreate() override;
    void onStart() override;

    void on_btn_banner();
    void close_btn_banner();
    void disable_all();
    void open_link();

    static void reflect(engine::TypeBuilder<custom_banner_timer>& t);

private:
    engine::Sequence rotation();
    void setBannerShown(bool shown);
};

}  // namespace game
