#pragma once
// An orbit-style follower: after every frame update it sits at an offset from its target and looks at it
// (or turns as the target does). Scene controls swing a separate camera towards one of two marks.
#include "engine/core/Handle.h"
#include "engine/math/Vec.h"
#include "engine/object/Component.h"

namespace engine {
class Entity;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class CameraFollowRotate : public engine::Component {
public:
    // Where offsetPosition is measured: in the target's own axes or the world's.
    enum class Space { Self, World };

    float speed = 0.1f;
    engine::Ref<engine::Entity> right_obj;
    engine::Ref<engine::Entity> left_obj;
    engine::Ref<engine::Entity> cam_obj;
    engine::Ref<engine::Entity> target;
    engine::Vec3 offsetPosition;
    Space offsetPositionSpace = Space::Self;
    bool lookAt = true;

    // One step of cam_obj towards left_obj (1) or right_obj (-1); any other value does nothing.
    void change_direction(int direction);

    void onStart() override;
    void onLateFrame() override;
    static void reflect(engine::TypeBuilder<CameraFollowRotate>& t);
};

}  // namespace game
