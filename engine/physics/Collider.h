#pragma once
// Collision shapes. A collider on an entity with a Rigidbody is part of that body (triggers excepted);
// any other collider is a fixed shape that follows its entity. Changing a shape's fields through the
// setters takes effect at once.
#include "engine/math/Geometry.h"
#include "engine/math/Vec.h"
#include "engine/object/Component.h"

namespace engine {

class PhysicsWorld;
template <class T>
class TypeBuilder;

class Collider : public Component {
public:
    enum class Kind { Capsule, Box, Sphere };

    explicit Collider(Kind kind) : kind_(kind) {}
    Kind kind() const { return kind_; }

    // Fields (content names): the shape's centre in the entity's space and whether it is a trigger.
    Vec3 center;
    bool isTrigger = false;

    void setCenter(Vec3 c);
    void setTrigger(bool trigger);
    // The shape's box in world space.
    Bounds bounds() const;

    void onActivate() override;
    void onDeactivate() override;

protected:
    void changed();

private:
    Kind kind_;
};

// A capsule along one of the entity's axes: 0 = x, 1 = y (upright), 2 = z. Height is the full length,
// caps included.
class CapsuleCollider : public Collider {
public:
    CapsuleCollider() : Collider(Kind::Capsule) {}
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

    void setRadius(float r);
    void setHeight(float h);
    static void reflect(TypeBuilder<CapsuleCollider>& t);
};

class BoxCollider : public Collider {
public:
    BoxCollider() : Collider(Kind::Box) {}
    Vec3 size{1, 1, 1};

    void setSize(Vec3 s);
    static void reflect(TypeBuilder<BoxCollider>& t);
};

class SphereCollider : public Collider {
public:
    SphereCollider() : Collider(Kind::Sphere) {}
    float radius = 0.5f;

    void setRadius(float r);
    static void reflect(TypeBuilder<SphereCollider>& t);
};

}  // namespace engine
