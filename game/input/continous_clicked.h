#pragma once
// A press-and-hold fire button: every frame while it is held, the player's animator bridge spawns a bullet.
#include "engine/object/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class UnitAnimator;

class continous_clicked : public engine::Component, public engine::PointerDownHandler, public engine::PointerUpHandler {
public:
    static constexpr const char* projectile = "ProjectileBullet";

    engine::Ref<UnitAnimator> animator;
    bool held = false;

    void onPointerDown(const engine::PointerData& pointer) override;
    void onPointerUp(const engine::PointerData& pointer) override;
    void onStart() override;
    void onFrame() override;
    static void reflect(engine::TypeBuilder<continous_clicked>& t);
};

}  // namespace game
