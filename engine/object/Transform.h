#pragma once
// Position, rotation and scale of an entity, local to its parent; world values are derived through the
// parent chain on demand (hierarchies here are shallow, so no cache is kept).
#include <cstdint>

#include "engine/math/Quat.h"
#include "engine/math/Vec.h"

namespace engine {

class Entity;

class Transform {
public:
    explicit Transform(Entity& owner) : owner_(owner) {}

    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    void setLocalPosition(Vec3 p) {
        localPosition_ = p;
        ++version_;
    }
    void setLocalRotation(Quat r) {
        localRotation_ = r.normalized();
        ++version_;
    }
    void setLocalScale(Vec3 s) {
        localScale_ = s;
        ++version_;
    }
    // Changes with every write to this transform (not its parents'): a cheap "did anything move it".
    std::uint32_t version() const { return version_; }

    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    void setPosition(Vec3 world);
    void setRotation(Quat world);
    void translate(Vec3 worldDelta) { setPosition(position() + worldDelta); }
    // Turns forward (+z) towards a world point.
    void lookAt(Vec3 worldTarget, Vec3 up = Vec3::up());

    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 up() const { return rotation() * Vec3::up(); }
    Vec3 forward() const { return rotation() * Vec3::forward(); }

    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    Vec3 transformDirection(Vec3 local) const { return rotation() * local; }
    Vec3 inverseTransformDirection(Vec3 world) const { return rotation().inverse() * world; }

    Entity& entity() const { return owner_; }
    Transform* parent() const;

private:
    Entity& owner_;
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
    std::uint32_t version_ = 0;
};

}  // namespace engine
