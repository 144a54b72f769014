/*
 * Holds a body's settings and has PhysicsWorld rebuild the entity's physics objects when the
 * component is switched on or off or a setting changes through its setter, while new velocities
 * are just flagged for the next step.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/data/Reflect.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void Rigidbody::reflect(TypeBuilder<Rigidbody>& t) {
    t.field("mass", &Rigidbody::mass, engine::above(0.0))
        .field("useGravity", &Rigidbody::useGravity)
        .field("isKinematic", &Rigidbody::isKinematic)
        .field("detectCollisions", &Rigidbody::detectCollisions)
        .field("constraints", &Rigidbody::constraints);
}

void Rigidbody::onActivate() { PhysicsWorld::of(world()).rebuild(entity()); }

void Rigidbody::onDeactivate() { PhysicsWorld::of(world()).rebuild(entity()); }

void Rigidbody::changed() {
    // An inactive component has no body to remake; onActivate builds one from the settings as they
    // are then.
    if (isActiveAndEnabled()) PhysicsWorld::of(world()).rebuild(entity());
}

Vec3 Rigidbody::velocity() const { return velocity_; }

void Rigidbody::setVelocity(Vec3 v) {
    velocity_ = v;
    // Without the flag, syncOut or a rebuild would replace v with Bullet's older value.
    velocityPending_ = true;
}

Vec3 Rigidbody::angularVelocity() const { return angularVelocity_; }

void Rigidbody::setAngularVelocity(Vec3 v) {
    angularVelocity_ = v;
    angularPending_ = true;
}

void Rigidbody::setMass(float m) {
    mass = m;
    changed();
}

void Rigidbody::setUseGravity(bool on) {
    useGravity = on;
    changed();
}

void Rigidbody::setKinematic(bool on) {
    isKinematic = on;
    changed();
}

void Rigidbody::setDetectCollisions(bool on) {
    detectCollisions = on;
    changed();
}

void Rigidbody::setConstraints(RigidbodyConstraints c) {
    constraints = c;
    changed();
}

}  // namespace engine
