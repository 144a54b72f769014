#pragma once
// The raw Bullet side of the benchmarks that compare our physics with Bullet used directly: a dynamics
// world and queries filtered by layer as ours are, each raw object keeping its layer in its user index.
#include <btBulletDynamicsCommon.h>

namespace raw_bullet {

inline bool onLayers(const btCollisionObject* o, unsigned mask) { return (mask >> static_cast<unsigned>(o->getUserIndex())) & 1u; }

// The nearest hit along a ray, on the layers of the mask.
struct MaskedRay : btCollisionWorld::ClosestRayResultCallback {
    MaskedRay(const btVector3& from, const btVector3& to, unsigned m) : ClosestRayResultCallback(from, to), mask(m) {}
    unsigned mask;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return onLayers(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask);
    }
};

// An "any" overlap check as ours is: the layer mask, and no test after the first hit.
struct AnyOverlap : btCollisionWorld::ContactResultCallback {
    explicit AnyOverlap(unsigned m) : mask(m) {}
    unsigned mask;
    bool hit = false;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return !hit && onLayers(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int, const btCollisionObjectWrapper*,
                             int, int) override {
        if (cp.getDistance() <= 0) hit = true;
        return 0;
    }
};

// Bullet's default pipeline, as our physics world sets it up.
struct DynamicsWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
};

}  // namespace raw_bullet
