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

// Rigid bodies side by side in chunks: the solver walks every body each step, and bodies scattered over
// the heap between entities and components cost it cache misses.
class BodyPool {
public:
    btRigidBody* make(const btRigidBody::btRigidBodyConstructionInfo& info) {
        if (free_.empty()) {
            chunks_.push_back(std::make_unique<Slot[]>(chunkSize));
            for (std::size_t i = chunkSize; i-- > 0;) free_.push_back(&chunks_.back()[i]);
        }
        Slot* slot = free_.back();
        free_.pop_back();
        return new (slot->bytes) btRigidBody(info);
    }
    void release(btRigidBody* body) {
        body->~btRigidBody();
        free_.push_back(reinterpret_cast<Slot*>(body));
    }

private:
    static constexpr std::size_t chunkSize = 64;
    struct alignas(16) Slot {
        unsigned char bytes[sizeof(btRigidBody)];
    };
    std::vector<std::unique_ptr<Slot[]>> chunks_;
    std::vector<Slot*> free_;
};

// Deletes a collision object, handing rigid bodies back to their pool.
struct ObjectDeleter {
    BodyPool* pool = nullptr;
    void operator()(btCollisionObject* o) const {
        if (pool)
            pool->release(static_cast<btRigidBody*>(o));
        else
            delete o;
    }
};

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
    // Shapes in use; equal shapes are shared between objects (far kinder to the cache in the solver).
    std::vector<std::shared_ptr<btCollisionShape>> ownedShapes;
    std::unique_ptr<btCollisionObject, ObjectDeleter> object;
    Vec3 offset;  // the object sits at the entity's pose moved by this, in the entity's frame
    Vec3 lastPosition;  // the entity pose last seen or written, to notice moves made by code
    Quat lastRotation;
    std::uint32_t lastVersion = 0;  // the entity transform's version at that moment

    bool moves() const { return body || followsBody; }
    Collider* colliderAt(int childIndex) const {
        if (shapes.empty()) return nullptr;
        return childIndex >= 0 && static_cast<std::size_t>(childIndex) < shapes.size() ? shapes[static_cast<std::size_t>(childIndex)].collider
                                                                                     : shapes.front().collider;
    }
};

}  // namespace engine
