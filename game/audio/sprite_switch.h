#pragma once
// The icon of a mute toggle: image_2 when muted, image_1 when on.
#include <string>

#include "engine/object/Component.h"

namespace engine {
class Image;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class sprite_switch : public engine::Component {
public:
    std::string image_1, image_2;
    bool Music = false;
    engine::Ref<engine::Image> image_com;

    void sprite_swap() { show(true); }
    void sprite_swap2() { show(false); }

    void onStart() override;
    static void reflect(engine::TypeBuilder<sprite_switch>& t);

private:
    void show(bool music);
};

}  // namespace game
