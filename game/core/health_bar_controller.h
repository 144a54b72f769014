#pragma once
// A stand-alone bar that scales its foreground from a value of 0 to 100.
#include "engine/core/Handle.h"
#include "engine/object/Component.h"

namespace engine {
class Entity;
class Image;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class health_bar_controller : public engine::Component {
public:
    engine::Ref<engine::Image> fg_image_bar;
    engine::Ref<engine::Entity> fg_object;

    void change_health(int health_value);

    void onCreate() override;
    static void reflect(engine::TypeBuilder<health_bar_controller>& t);
};

}  // namespace game
