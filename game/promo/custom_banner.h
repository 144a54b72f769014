#pragma once
// One of the scene's promotion banners, chosen at random when it starts or on a screen change.
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/object/Component.h"

namespace engine {
class Entity;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class custom_banner : public engine::Component {
public:
    static constexpr const char* tag = "custom_banner";

    std::vector<engine::Ref<engine::Entity>> banners;
    engine::Ref<engine::Entity> ads_Object;  // the feed's entity

    void onStart() override;

    void screen_change();
    void open_link(const std::string& pkg_id);
    void more_game_pressed_1();
    void close_btn_banner();

    static void reflect(engine::TypeBuilder<custom_banner>& t);
};

}  // namespace game
