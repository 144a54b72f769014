#pragma once
// The HUD's health bars: one instance shows the player, another the enemy hit last.
#include "engine/object/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Entity;
class Image;
class Slider;
class Text;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class HealthBar : public engine::Component {
public:
    engine::Ref<engine::Image> player_image_bar_to_fill;
    engine::Ref<engine::Image> enemy_image_bar_to_fill;
    engine::Ref<engine::Image> enemy_grey_bar;
    engine::Ref<engine::Text> nameField;
    engine::Ref<engine::Slider> HpSlider;
    bool isPlayer = false;

    void UpdateHealth(float percentage, engine::Entity* go);
    void HideOnDestroy();

    void onActivate() override;
    void onDeactivate() override;
    static void reflect(engine::TypeBuilder<HealthBar>& t);
};
}  // namespace game
