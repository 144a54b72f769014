#pragma once
// The physics of one world: bodies, collision shapes, triggers, and the queries game code asks of them.
// Bullet does the work behind this surface; no Bullet type shows here. Gravity is (0, -9.81, 0).
//
// Queries look at the colliders of active entities on the layers of the mask, triggers included, and
// report each collider once. A ray that starts inside a shape does not hit that shape.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/math/Quat.h"
#include "engine/math/Vec.h"
#include "engine/object/Layers.h"
#include "engine/world/World.h"

namespace engine {

class Collider;
class Entity;

struct RaycastHit {
    Vec3 point;
    Vec3 normal;
    float distance = 0;
    Collider* collider = nullptr;
};

class PhysicsWorld : public WorldSystem {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;
    static PhysicsWorld& of(World& world) { return world.system<PhysicsWorld>(); }

    Vec3 gravity() const { return gravity_; }
    void setGravity(Vec3 g);

    // The collision matrix: whether bodies on two layers collide (both ways). All pairs do by default.
    void setLayersCollide(int a, int b, bool collide);
    bool layersCollide(int a, int b) const;

    // A capsule between the centres of its two end spheres.
    std::vector<Collider*> overlapCapsule(Vec3 p0, Vec3 p1, float radius, LayerMask mask);
    bool checkCapsule(Vec3 p0, Vec3 p1, float radius, LayerMask mask);
    std::vector<Collider*> overlapBox(Vec3 center, Vec3 halfExtents, Quat rotation, LayerMask mask);
    // The same into `out`, emptied first: a caller asking every frame keeps one list and its capacity.
    void overlapBox(Vec3 center, Vec3 halfExtents, Quat rotation, LayerMask mask, std::vector<Collider*>& out);
    bool checkBox(Vec3 center, Vec3 halfExtents, Quat rotation, LayerMask mask);
    std::vector<Collider*> overlapSphere(Vec3 center, float radius, LayerMask mask);
    bool checkSphere(Vec3 center, float radius, LayerMask mask);
    // The nearest hit along the ray within maxDistance.
    std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask);

    void physicsStep(World& world, float fixedDelta) override;

    // Called by colliders and bodies when they are switched on or off or their shape changes: the entity's
    // physics objects are made again from its active components.
    void rebuild(Entity& entity);
    std::size_t objectCount() const;
    // Pairs of objects the broadphase passed to the narrowphase, for tests and diagnostics: fixed shapes
    // never pair with each other, nor an entity's shapes with its own.
    std::size_t overlappingPairCount() const;

    struct Impl;

private:
    World& world_;
    Vec3 gravity_{0, -9.81f, 0};
    std::array<std::uint32_t, Layers::count> matrix_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
