#pragma once
// Inside the physics world: the Bullet objects made for each entity. Never included outside physics/.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/math/Quat.h"
#include "engine/math/Vec.h"
#include "engine/physics/ShapeGeometry.h"

namespace engine {

class Collider;
class Entity;
class Rigidbody;

inline btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat fromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

struct PhysicsShape {
    Collider* collider;
    ShapeGeometry geometry;
    btTransform local;  // relative to the collision object
};

// One Bullet collision object: a rigid body with the entity's shapes, or one fixed or trigger shape.
struct PhysicsObject {
    Entity* entity = nullptr;
    Rigidbody* body = nullptr;  // set for a rigid body
    bool trigger = false;
    bool followsBody = false;  // a shape on an entity with a rigid body: it moves, so it meets fixed shapes
    int layer = 0;
    std::vector<PhysicsShape> shapes;
    std::vector<std::unique_ptr<btCollisionShape>> ownedShapes;
    std::unique_ptr<btCollisionObject> object;
    btTransform offset = btTransform::getIdentity();  // object pose = entity pose * offset
    btTransform lastPose = btTransform::getIdentity();  // the entity pose last seen or written

    bool moves() const { return body || followsBody; }
    Collider* colliderAt(int childIndex) const {
        if (shapes.empty()) return nullptr;
        return childIndex >= 0 && static_cast<std::size_t>(childIndex) < shapes.size() ? shapes[static_cast<std::size_t>(childIndex)].collider
                                                                                     : shapes.front().collider;
    }
};

}  // namespace engine
