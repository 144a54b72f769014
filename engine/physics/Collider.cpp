/*
 * Connects collider components to the physics world. Activation, deactivation and setter changes
 * all request a rebuild of the whole entity, not of one shape, because colliders on an entity with
 * a rigid body share that body. The reflect functions bind content names to the fields and set the
 * ranges accepted from content.
 */
#include "engine/physics/Collider.h"

#include "engine/data/Reflect.h"
#include "engine/object/Entity.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/ShapeGeometry.h"

namespace engine {

void Collider::onActivate() { PhysicsWorld::of(world()).rebuild(entity()); }

void Collider::onDeactivate() { PhysicsWorld::of(world()).rebuild(entity()); }

void Collider::changed() {
    // While inactive, a change only stores the field; onActivate requests the rebuild later, and
    // the new value is there by then.
    if (isActiveAndEnabled()) PhysicsWorld::of(world()).rebuild(entity());
}

void Collider::setCenter(Vec3 c) {
    // Store first, then call changed(), because the rebuild happens at once and has to see the new
    // value.
    center = c;
    changed();
}

void Collider::setTrigger(bool trigger) {
    isTrigger = trigger;
    changed();
}

Bounds Collider::bounds() const {
    // Computed from the current fields and transform without asking the physics world, so it also
    // answers for an inactive collider.
    const ShapeGeometry g = ShapeGeometry::of(*this);
    const Transform& t = entity().transform();
    return g.worldBounds(t.transformPoint(center), t.rotation());
}

void CapsuleCollider::setRadius(float r) {
    radius = r;
    changed();
}

void CapsuleCollider::setHeight(float h) {
    height = h;
    changed();
}

void CapsuleCollider::reflect(TypeBuilder<CapsuleCollider>& t) {
    // These are pointers to the fields themselves, not to the setters, so binding a value this way
    // does not pass through changed(). Radius must be greater than 0, while height may be exactly
    // 0.
    t.field("center", &CapsuleCollider::center)
        .field("isTrigger", &CapsuleCollider::isTrigger)
        .field("radius", &CapsuleCollider::radius, engine::above(0.0))
        .field("height", &CapsuleCollider::height, engine::atLeast(0.0))
        .field("direction", &CapsuleCollider::direction);
}

void BoxCollider::setSize(Vec3 s) {
    size = s;
    changed();
}

void BoxCollider::reflect(TypeBuilder<BoxCollider>& t) {
    t.field("center", &BoxCollider::center).field("isTrigger", &BoxCollider::isTrigger).field("size", &BoxCollider::size, engine::atLeast(0.0));
}

void SphereCollider::setRadius(float r) {
    radius = r;
    changed();
}

void SphereCollider::reflect(TypeBuilder<SphereCollider>& t) {
    t.field("center", &SphereCollider::center)
        .field("isTrigger", &SphereCollider::isTrigger)
        .field("radius", &SphereCollider::radius, engine::above(0.0));
}

}  // namespace engine
