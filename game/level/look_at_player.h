#pragma once
// Turns the entity towards the player a tenth of the way every frame.
#include "engine/core/Handle.h"
#include "engine/object/Component.h"

namespace engine {
class Entity;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class look_at_player : public engine::Component {
public:
    engine::Ref<engine::Entity> player;

    void onStart() override;
    void onFrame() override;
    static void reflect(engine::TypeBuilder<look_at_player>& t);
};

}  // namespace game
