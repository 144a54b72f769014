#pragma once
// A body moved by the physics steps. Writes of velocity are applied at the next physics step (game code
// sets them from its physics-step hook, so they reach the solver in the same step).
#include <cstdint>

#include "engine/math/Vec.h"
#include "engine/object/Component.h"

namespace engine {

template <class T>
class TypeBuilder;

// Which axes the body may not move or turn on.
enum class RigidbodyConstraints : std::uint32_t {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr bool has(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<std::uint32_t>(set) & static_cast<std::uint32_t>(flag)) == static_cast<std::uint32_t>(flag);
}

class Rigidbody : public Component {
public:
    // Fields (content names).
    float mass = 1.0f;
    bool useGravity = true;
    bool isKinematic = false;
    bool detectCollisions = true;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;

    Vec3 velocity() const;
    void setVelocity(Vec3 v);
    Vec3 angularVelocity() const;
    void setAngularVelocity(Vec3 v);
    void setMass(float m);
    void setUseGravity(bool on);
    void setKinematic(bool on);
    void setDetectCollisions(bool on);
    void setConstraints(RigidbodyConstraints c);

    void onActivate() override;
    void onDeactivate() override;
    static void reflect(TypeBuilder<Rigidbody>& t);

private:
    friend class PhysicsWorld;
    void changed();

    Vec3 velocity_, angularVelocity_;  // the body's, as of the last step or the last write
    bool velocityPending_ = false, angularPending_ = false;
    void* body_ = nullptr;  // the physics world's object while active
};

}  // namespace engine
