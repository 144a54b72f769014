#pragma once
// Drifts the entity towards its target's position, a share `smooth` x dt of the way each frame.
#include "engine/core/Handle.h"
#include "engine/object/Component.h"

namespace engine {
class Entity;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class follow : public engine::Component {
public:
    engine::Ref<engine::Entity> target;
    float smooth = 5;

    void onFrame() override;
    static void reflect(engine::TypeBuilder<follow>& t);
};

}  // namespace game
