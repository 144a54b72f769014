/*
 * Mirrors each active entity's colliders and rigidbody as Bullet collision objects, steps the
 * Bullet world, and answers shape and ray queries against it. rebuild drops an entity's objects
 * and makes them again: one body carrying the solid colliders, and a separate object for each
 * trigger or bodiless collider. A step copies transforms in with syncIn, runs the solver, copies
 * dynamic bodies out with syncOut, lets fixed shapes sleep through settle, then reports triggers.
 * The PhysicsObject in each Bullet user pointer links results back to colliders, so the pair
 * filter, the trigger scan and the queries all go through it.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/object/Entity.h"
#include "engine/physics/BulletObjects.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {
// Where an object with this offset sits for an entity at (position, rotation).
btTransform objectPose(Vec3 position, Quat rotation, Vec3 offset) {
    // The offset turns with the entity: position (5, 0, 0), offset (0, 1, 0) and a half turn about
    // x give (5, -1, 0). syncOut undoes this sum, so the two must change together.
    return btTransform(toBt(rotation), toBt(position + rotation * offset));
}

btTransform objectPose(const Entity& e, Vec3 offset) {
    return objectPose(e.transform().position(), e.transform().rotation(), offset);
}

std::unique_ptr<btCollisionShape> makeShape(const ShapeGeometry& g) {
    // Zero or negative sizes are raised to this floor: half extents (1, 0, 1) become (1, 0.0001,
    // 1), so a flat box still has volume.
    constexpr float tiny = 1e-4f;
    switch (static_cast<Collider::Kind>(g.kind)) {
        case Collider::Kind::Box: {
            const Vec3 h{std::max(g.halfExtents.x, tiny), std::max(g.halfExtents.y, tiny), std::max(g.halfExtents.z, tiny)};
            return std::make_unique<btBoxShape>(toBt(h));
        }
        case Collider::Kind::Sphere: return std::make_unique<btSphereShape>(std::max(g.radius, tiny));
        case Collider::Kind::Capsule: {
            // Bullet measures capsule height between the sphere centres, caps excluded: a half
            // segment of 0.5 with radius 0.5 gives h = 1 and a total length of 2.
            const float r = std::max(g.radius, tiny), h = 2 * g.halfSegment;
            if (g.axis == 0) return std::make_unique<btCapsuleShapeX>(r, h);
            if (g.axis == 2) return std::make_unique<btCapsuleShapeZ>(r, h);
            return std::make_unique<btCapsuleShape>(r, h);
        }
    }
    // A kind outside the cases above still yields a shape, so shapeFor never caches a null.
    return std::make_unique<btSphereShape>(tiny);
}

// Feeds the continuous collision settings in addBody. Spheres and capsules are thinnest at their
// radius, whatever the capsule's length.
float smallestHalfSize(const ShapeGeometry& g) {
    switch (static_cast<Collider::Kind>(g.kind)) {
        case Collider::Kind::Box: return std::min({g.halfExtents.x, g.halfExtents.y, g.halfExtents.z});
        default: return g.radius;
    }
}

btTransform translation(Vec3 v) { return btTransform(btQuaternion::getIdentity(), toBt(v)); }

// Takes the snapshot that syncIn compares against. It is read back from the transform rather than
// from Bullet, so rounding under a parent does not look like a move on the next step.
void remember(PhysicsObject& po) {
    const Transform& t = po.entity->transform();
    po.lastPosition = t.position();
    po.lastRotation = t.rotation();
    po.lastVersion = t.version();
}

PhysicsObject* objectOf(const btCollisionObject* o) { return static_cast<PhysicsObject*>(o->getUserPointer()); }

using PairKey = std::array<std::uint32_t, 4>;
// The handle with the lower index goes first, so (a, b) and (b, a) share a key: handles 7:1 and
// 3:2 give {3, 2, 7, 1} either way. The generation keeps a reused index from matching an older
// collider.
PairKey keyOf(const Collider* a, const Collider* b) {
    Handle ha = a->handle(), hb = b->handle();
    if (hb.index < ha.index) std::swap(ha, hb);
    return {ha.index, ha.generation, hb.index, hb.generation};
}
}  // namespace

// Bullet's world and the bookkeeping around it. Members are destroyed in reverse order, so the
// objects go before the pool and the world, and the world before the solver, broadphase and
// dispatcher it points to.
struct PhysicsWorld::Impl : btOverlapFilterCallback {
    explicit Impl(PhysicsWorld& o) : owner(o) {
        // The callback takes the place of Bullet's own group and mask test, so the default groups
        // given on insertion have no say in which pairs form.
        dynamics.getPairCache()->setOverlapFilterCallback(this);
        dynamics.setForceUpdateAllAabbs(false);  // fixed shapes update their box only when they move
    }
    // Runs before any member is destroyed, so each object leaves the world while both still exist.
    // The discrete world's removeCollisionObject also handles rigid bodies.
    ~Impl() override {
        for (PhysicsObject* po : objects) dynamics.removeCollisionObject(po->object.get());
    }

    // Bodies meet everything on layers that collide; fixed shapes never meet each other, and an entity's
    // own shapes never meet. Bullet asks as a pair first overlaps, and a pair let through stays; `add`
    // makes sure every object carries its PhysicsObject by then.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const PhysicsObject* a = objectOf(static_cast<btCollisionObject*>(p0->m_clientObject));
        const PhysicsObject* b = objectOf(static_cast<btCollisionObject*>(p1->m_clientObject));
        if (a->entity == b->entity || (!a->moves() && !b->moves())) return false;
        // Objects made by addShape carry no body, so a trigger still pairs when its own entity's
        // body has detectCollisions off.
        if ((a->body && !a->body->detectCollisions) || (b->body && !b->body->detectCollisions)) return false;
        return owner.layersCollide(a->layer, b->layer);
    }

    void remove(Entity& e);
    void addBody(Entity& e, Rigidbody& rb, const std::vector<Collider*>& colliders);
    void addShape(Entity& e, Collider& c, bool followsBody);
    void add(Entity& e, std::unique_ptr<PhysicsObject> po);
    void syncIn(PhysicsObject& po);
    void syncOut(PhysicsObject& po);
    static void settle(PhysicsObject& po);
    void refilter(PhysicsObject& po);
    void dispatchTriggers();
    void query(const btCollisionShape& shape, const btTransform& pose, LayerMask mask, std::vector<Collider*>* out,
               bool& any);
    std::shared_ptr<btCollisionShape> shapeFor(const ShapeGeometry& g);

    PhysicsWorld& owner;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};
    BodyPool bodies;  // declared after the world and before the objects: it outlives every body

    // Owns the objects; `objects` below holds plain pointers to the same ones. Keyed by address,
    // so its order varies between runs: it serves lookups, and loops go through `objects`.
    std::unordered_map<const Entity*, std::vector<std::unique_ptr<PhysicsObject>>> byEntity;
    std::vector<PhysicsObject*> objects;  // in the order they were made, which keeps runs repeatable
    struct TriggerPair {
        Ref<Collider> a, b;
    };
    // The pairs found touching by the last scan; the difference to the next scan gives the enter
    // and exit calls. The key holds plain handle numbers, so it can be compared even after a
    // collider is gone.
    std::map<PairKey, TriggerPair> touching;
    std::vector<const btCollisionObject*> candidates;  // scratch for ray casts
    // Counts trigger objects, so that a world without them skips the contact scan. addShape and
    // remove must keep it in balance.
    int triggers = 0;
    // Weak entries: the cache shares a shape among its users without keeping it alive after the
    // last one.
    std::map<std::array<float, 6>, std::weak_ptr<btCollisionShape>> shapes;
};

// Colliders of equal geometry share one Bullet shape, so a shape handed out here must not be
// altered afterwards: scaling it for one object would change it for all its users.
std::shared_ptr<btCollisionShape> PhysicsWorld::Impl::shapeFor(const ShapeGeometry& g) {
    // The axis is folded into the radius slot: radius 0.5 on axis 2 is stored as 2000.5, on axis 0
    // as 0.5. The local centre is left out, since it belongs to the object's pose and not to the
    // shape.
    const std::array<float, 6> key{static_cast<float>(g.kind), g.halfExtents.x, g.halfExtents.y, g.halfExtents.z,
                                   g.radius + 1000.0f * static_cast<float>(g.axis), g.halfSegment};
    // A new key gets an empty slot, whose lock fails just as an expired one does, so both cases
    // lead to making the shape.
    std::weak_ptr<btCollisionShape>& slot = shapes[key];
    if (auto existing = slot.lock()) return existing;
    std::shared_ptr<btCollisionShape> made(makeShape(g).release());
    slot = made;
    // Expired entries are swept only when a shape was made and the map holds more than 256. The
    // new entry survives because `made` still holds it.
    if (shapes.size() > 256) std::erase_if(shapes, [](const auto& entry) { return entry.second.expired(); });
    return made;
}

PhysicsWorld::PhysicsWorld(World& world) : world_(world), impl_(std::make_unique<Impl>(*this)) {
    // Row a, bit b tells whether layers a and b collide, so all bits set lets every pair through.
    matrix_.fill(0xffffffffu);
    impl_->dynamics.setGravity(toBt(gravity_));
}

// Defined here because unique_ptr needs the complete Impl to delete it, and the header only
// declares that type.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::setGravity(Vec3 g) {
    gravity_ = g;
    impl_->dynamics.setGravity(toBt(g));
    // Bodies ignore the world's gravity (see the flag in addBody), so each one is given its own
    // value. Having `body` set marks an object built by addBody, which is what makes the cast
    // valid.
    for (PhysicsObject* po : impl_->objects)
        if (po->body) static_cast<btRigidBody*>(po->object.get())->setGravity(po->body->useGravity ? toBt(g) : btVector3(0, 0, 0));
}

// Both rows are written to keep the matrix symmetric: layers 2 and 5 set bit 5 in row 2 and bit 2
// in row 5. Out-of-range layers and unchanged settings return early, which spares the cost of
// forming pairs again.
void PhysicsWorld::setLayersCollide(int a, int b, bool collide) {
    if (a < 0 || b < 0 || a >= Layers::count || b >= Layers::count || layersCollide(a, b) == collide) return;
    const auto bit = [](int l) { return 1u << static_cast<unsigned>(l); };
    if (collide) {
        matrix_[static_cast<std::size_t>(a)] |= bit(b);
        matrix_[static_cast<std::size_t>(b)] |= bit(a);
    } else {
        matrix_[static_cast<std::size_t>(a)] &= ~bit(b);
        matrix_[static_cast<std::size_t>(b)] &= ~bit(a);
    }
    // Every pair between the two layers has an object on layer a.
    for (PhysicsObject* po : impl_->objects)
        if (po->layer == a) impl_->refilter(*po);
}

// A layer out of range collides with nothing. The range test also keeps the shift below within the
// width of a row.
bool PhysicsWorld::layersCollide(int a, int b) const {
    if (a < 0 || b < 0 || a >= Layers::count || b >= Layers::count) return false;
    return (matrix_[static_cast<std::size_t>(a)] >> static_cast<unsigned>(b)) & 1u;
}

// Counts Bullet objects, not entities: a body with two solid colliders and two triggers counts as
// three.
std::size_t PhysicsWorld::objectCount() const { return impl_->objects.size(); }

std::size_t PhysicsWorld::overlappingPairCount() const {
    return static_cast<std::size_t>(impl_->broadphase.getOverlappingPairCache()->getNumOverlappingPairs());
}

// ---- building objects from components ---------------------------------------------------------------------

void PhysicsWorld::rebuild(Entity& e) {
    // Removal comes first, even for an entity now inactive, which thereby ends up with no objects.
    // It also saves the old body's velocity in the Rigidbody, where addBody picks it up.
    impl_->remove(e);
    if (!e.activeInHierarchy()) return;
    Rigidbody* rb = nullptr;
    // The first active Rigidbody in component order drives the entity; any further one gets no
    // body.
    for (const auto& c : e.components())
        if (auto* r = dynamic_cast<Rigidbody*>(c.get()); r && r->isActiveAndEnabled()) {
            rb = r;
            break;
        }
    // With a body, solid colliders merge into its shape and triggers stay apart. Without one,
    // every collider becomes an object of its own.
    std::vector<Collider*> bodyShapes, ownShapes;
    for (const auto& c : e.components())
        if (auto* col = dynamic_cast<Collider*>(c.get()); col && col->isActiveAndEnabled())
            (rb && !col->isTrigger ? bodyShapes : ownShapes).push_back(col);
    if (rb) impl_->addBody(e, *rb, bodyShapes);
    for (Collider* c : ownShapes) impl_->addShape(e, *c, rb != nullptr);
}

// `touching` is left alone on purpose of identity: its keys name colliders, not objects, so a pair
// that still overlaps after a rebuild gets neither an exit nor a second enter.
void PhysicsWorld::Impl::remove(Entity& e) {
    auto it = byEntity.find(&e);
    if (it == byEntity.end()) return;
    for (auto& po : it->second) {
        if (po->body) {
            auto* body = static_cast<btRigidBody*>(po->object.get());
            // The velocity carries over to the body made next.
            if (!po->body->velocityPending_) po->body->velocity_ = fromBt(body->getLinearVelocity());
            // A pending value is newer than Bullet's and must survive: with 3 in the body and 5
            // set since the last step, the next body starts at 5.
            if (!po->body->angularPending_) po->body->angularVelocity_ = fromBt(body->getAngularVelocity());
            // The PhysicsObject is about to be destroyed, so the Rigidbody must not keep pointing
            // at it.
            po->body->body_ = nullptr;
            dynamics.removeRigidBody(body);
        } else {
            dynamics.removeCollisionObject(po->object.get());
        }
        if (po->trigger) --triggers;
        // Erasing shifts the rest down, a linear cost that preserves creation order; swapping with
        // the last would not.
        std::erase(objects, po.get());
    }
    // Frees the objects and drops their shapes, which is why each had to leave the Bullet world
    // first.
    byEntity.erase(it);
}

// The broadphase pairs an object with everything it overlaps while it is inserted, and the pair filter
// reads the user pointer then: it is set first.
void PhysicsWorld::Impl::add(Entity& e, std::unique_ptr<PhysicsObject> po) {
    btCollisionObject* o = po->object.get();
    o->setUserPointer(po.get());
    if (po->body)
        dynamics.addRigidBody(static_cast<btRigidBody*>(o));
    else
        dynamics.addCollisionObject(o);
    // The plain pointer is taken before ownership moves into the map. The PhysicsObject itself
    // stays where it is on the heap, so the user pointer remains valid.
    objects.push_back(po.get());
    byEntity[&e].push_back(std::move(po));
}

void PhysicsWorld::Impl::addBody(Entity& e, Rigidbody& rb, const std::vector<Collider*>& colliders) {
    auto po = std::make_unique<PhysicsObject>();
    po->entity = &e;
    po->body = &rb;
    po->layer = e.layer();
    btCollisionShape* shape = nullptr;
    // Stands for the size of a body without colliders, and caps the value for a compound, whose
    // minimum starts from here.
    float smallest = 0.5f;
    // A lone collider is used directly, with the body's origin shifted to the collider's centre. A
    // compound leaves the offset at its default and shifts the children instead, so its body's
    // origin is the entity's own.
    if (colliders.size() == 1) {
        const ShapeGeometry g = ShapeGeometry::of(*colliders[0]);
        po->ownedShapes.push_back(shapeFor(g));
        po->offset = g.localCenter;
        po->shapes.push_back({colliders[0], g, btTransform::getIdentity()});
        smallest = smallestHalfSize(g);
    } else if (colliders.empty()) {
        // Without colliders the body still moves under gravity and velocity but touches nothing.
        po->ownedShapes.push_back(std::make_shared<btEmptyShape>());
    } else {
        auto compound = std::make_shared<btCompoundShape>();
        for (Collider* c : colliders) {
            const ShapeGeometry g = ShapeGeometry::of(*c);
            auto child = shapeFor(g);
            compound->addChildShape(translation(g.localCenter), child.get());
            // Children and entries are added in the same order, so child i of the compound is
            // entry i here. Each entry's local transform is what raycast applies on top of the
            // body's pose.
            po->shapes.push_back({c, g, translation(g.localCenter)});
            // Bullet's compound does not own its children; this reference keeps them alive as long
            // as the object.
            po->ownedShapes.push_back(std::move(child));
            smallest = std::min(smallest, smallestHalfSize(g));
        }
        // The compound goes to the front because the line below takes the first entry as the
        // body's shape.
        po->ownedShapes.insert(po->ownedShapes.begin(), std::move(compound));
    }
    shape = po->ownedShapes.front().get();

    // Bullet reads mass 0 as immovable, which suits a kinematic body; the floor keeps a dynamic
    // body with mass 0 or less from becoming one.
    const float mass = rb.isKinematic ? 0.0f : std::max(rb.mass, 1e-4f);
    btVector3 inertia(0, 0, 0);
    // An empty shape cannot compute inertia, so a body without colliders keeps zero, which Bullet
    // treats as not turning under torque.
    if (mass > 0 && !colliders.empty()) shape->calculateLocalInertia(mass, inertia);
    // No motion state is given: syncIn and syncOut read and write the body's transform directly.
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_friction = 0.5f;
    info.m_restitution = 0;
    std::unique_ptr<btCollisionObject, ObjectDeleter> owned(bodies.make(info), ObjectDeleter{&bodies});
    auto* body = static_cast<btRigidBody*>(owned.get());
    const btTransform pose = objectPose(e, po->offset);
    body->setWorldTransform(pose);
    // Set along with the world transform, since the body was constructed at the identity pose and
    // would otherwise keep that for interpolation.
    body->setInterpolationWorldTransform(pose);
    // Without this flag, adding the body to the world would overwrite the gravity set below, and a
    // body with useGravity off would fall.
    body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    if (rb.isKinematic) {
        body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        // A body that never sleeps has its box refreshed in every step, which a kinematic body
        // needs because syncIn places it each time.
        body->setActivationState(DISABLE_DEACTIVATION);
    } else {
        // Continuous collision keeps fast bodies from passing through walls between steps.
        body->setCcdMotionThreshold(smallest * 0.5f);
        // A box with a smallest half size of 0.5 is swept once it moves more than 0.25 in a step,
        // using a sphere of radius 0.4 that fits inside it.
        body->setCcdSweptSphereRadius(smallest * 0.8f);
    }
    const auto c = rb.constraints;
    // A factor of 0 cancels forces and impulses along that axis: FreezePositionY alone gives (1,
    // 0, 1).
    body->setLinearFactor(btVector3(has(c, RigidbodyConstraints::FreezePositionX) ? 0 : 1,
                                    has(c, RigidbodyConstraints::FreezePositionY) ? 0 : 1,
                                    has(c, RigidbodyConstraints::FreezePositionZ) ? 0 : 1));
    body->setAngularFactor(btVector3(has(c, RigidbodyConstraints::FreezeRotationX) ? 0 : 1,
                                     has(c, RigidbodyConstraints::FreezeRotationY) ? 0 : 1,
                                     has(c, RigidbodyConstraints::FreezeRotationZ) ? 0 : 1));
    body->setGravity(rb.useGravity ? toBt(owner.gravity_) : btVector3(0, 0, 0));
    // Starts from the velocity that remove saved or that code set while there was no body, so a
    // rebuild does not stop a moving body.
    if (!rb.isKinematic) {
        body->setLinearVelocity(toBt(rb.velocity_));
        body->setAngularVelocity(toBt(rb.angularVelocity_));
    }
    po->object = std::move(owned);
    // Taken with the pose just given to the body, so the first syncIn does not see a move.
    remember(*po);
    rb.body_ = po.get();
    add(e, std::move(po));
}

// Makes an object for one collider outside any body. followsBody tells whether it is placed again
// as its entity's body moves or stays fixed until its transform is written.
void PhysicsWorld::Impl::addShape(Entity& e, Collider& c, bool followsBody) {
    auto po = std::make_unique<PhysicsObject>();
    po->entity = &e;
    po->layer = e.layer();
    po->trigger = c.isTrigger;
    po->followsBody = followsBody;
    const ShapeGeometry g = ShapeGeometry::of(c);
    po->ownedShapes.push_back(shapeFor(g));
    po->offset = g.localCenter;
    po->shapes.push_back({&c, g, btTransform::getIdentity()});
    po->object.reset(new btCollisionObject());
    btCollisionObject* o = po->object.get();
    o->setCollisionShape(po->ownedShapes.front().get());
    o->setWorldTransform(objectPose(e, po->offset));
    int flags = o->getCollisionFlags();
    if (followsBody) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        // Kept awake so that Bullet refreshes its box as it follows the body; sleeping objects
        // keep their old box.
        o->setActivationState(DISABLE_DEACTIVATION);
    } else {
        flags |= btCollisionObject::CF_STATIC_OBJECT;  // awake for its first step: see settle
    }
    // Contacts are still found and stored, which dispatchTriggers relies on, but the solver does
    // not push anything apart.
    if (c.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o->setCollisionFlags(flags);
    remember(*po);
    if (c.isTrigger) ++triggers;
    add(e, std::move(po));
}

// ---- stepping ---------------------------------------------------------------------------------------------

void PhysicsWorld::physicsStep(World&, float fixedDelta) {
    // Runs before the solver, so changes made by code since the last step, such as new layers,
    // poses and velocities, count in this one.
    for (PhysicsObject* po : impl_->objects) impl_->syncIn(*po);
    // No sub-stepping: one solver step of exactly the world's fixed step.
    impl_->dynamics.stepSimulation(fixedDelta, 0);
    for (PhysicsObject* po : impl_->objects)
        if (po->body && !po->body->isKinematic)
            impl_->syncOut(*po);
        else if (!po->moves())
            Impl::settle(*po);
    // Also runs after the last trigger is gone while pairs remain, so that `touching` is emptied.
    if (impl_->triggers > 0 || !impl_->touching.empty()) impl_->dispatchTriggers();
}

void PhysicsWorld::Impl::syncIn(PhysicsObject& po) {
    Entity& e = *po.entity;
    btCollisionObject* o = po.object.get();
    // Layer changes are noticed here by comparison, once per step; until then filters and queries
    // use the old layer.
    if (e.layer() != po.layer) {
        po.layer = e.layer();
        refilter(po);
    }
    const Transform& t = e.transform();
    // A root whose transform nobody wrote has not moved; under a parent, compare the pose itself.
    const bool untouched = !e.parent() && t.version() == po.lastVersion;
    // Bodies go on even when untouched, since a velocity may be pending. Other objects have
    // nothing left to copy.
    if (untouched && !po.body) return;
    const Vec3 position = untouched ? po.lastPosition : t.position();
    const Quat rotation = untouched ? po.lastRotation : t.rotation();
    // Compares values, so writing the same pose again raises the version but neither wakes nor
    // moves anything.
    const bool moved = !untouched && (!(position == po.lastPosition) || !(rotation == po.lastRotation));
    po.lastPosition = position;
    po.lastRotation = rotation;
    po.lastVersion = t.version();
    if (po.body) {
        auto* body = static_cast<btRigidBody*>(o);
        if (po.body->isKinematic) {
            body->setWorldTransform(objectPose(position, rotation, po.offset));
            return;
        }
        if (moved) {  // placed by code since the last step
            const btTransform pose = objectPose(position, rotation, po.offset);
            body->setWorldTransform(pose);
            body->setInterpolationWorldTransform(pose);
            // Bullet does not simulate a sleeping body, so one lifted into the air by code would
            // hang there unless woken.
            body->activate(true);
        }
        // Copied only when code set it; otherwise Bullet's own value, which syncOut reported last,
        // stays untouched.
        if (po.body->velocityPending_) {
            body->setLinearVelocity(toBt(po.body->velocity_));
            po.body->velocityPending_ = false;
            body->activate(true);
        }
        if (po.body->angularPending_) {
            body->setAngularVelocity(toBt(po.body->angularVelocity_));
            po.body->angularPending_ = false;
            body->activate(true);
        }
    } else if (moved || po.followsBody) {
        o->setWorldTransform(objectPose(position, rotation, po.offset));
        if (!po.followsBody) {
            // A settled shape sleeps and Bullet skips its box, so the box is updated by hand. It
            // is then woken for this step's contact tests, and settle puts it back to sleep
            // afterwards.
            dynamics.updateSingleAabb(o);
            o->setActivationState(ACTIVE_TAG);
        }
    }
}

// The filter judges a pair only as it forms, so after a layer or the collision matrix changes the
// object's pairs are dropped and formed again. It is woken so that the narrowphase meets them again even
// where everything around it sleeps.
void PhysicsWorld::Impl::refilter(PhysicsObject& po) {
    dynamics.refreshBroadphaseProxy(po.object.get());
    // Forced, because Bullet otherwise ignores the call for static and kinematic objects. A fixed
    // shape goes back to sleep in settle.
    po.object->activate(true);
}

// A fixed shape stays awake for the step after it is made or moved, so a resting body it now meets is
// tested once (a trigger placed on a sleeping unit still reports it); then it sleeps, as Bullet's own
// static bodies do: Bullet skips pairs of sleeping objects, so fixed shapes under resting bodies cost
// nothing per step.
void PhysicsWorld::Impl::settle(PhysicsObject& po) {
    btCollisionObject* o = po.object.get();
    if (o->getActivationState() != ISLAND_SLEEPING) o->setActivationState(ISLAND_SLEEPING);
}

void PhysicsWorld::Impl::syncOut(PhysicsObject& po) {
    auto* body = static_cast<btRigidBody*>(po.object.get());
    // Copied before the sleep test, so a body that has just come to rest does not go on reporting
    // its last moving velocity.
    po.body->velocity_ = fromBt(body->getLinearVelocity());
    po.body->angularVelocity_ = fromBt(body->getAngularVelocity());
    if (!body->isActive()) return;  // asleep: it has not moved
    const btTransform& w = body->getWorldTransform();
    const Quat rotation = fromBt(w.getRotation());
    Transform& tr = po.entity->transform();
    // The inverse of objectPose: a body at (5, 1, 0) with offset (0, 1, 0) and no rotation puts
    // the entity at (5, 0, 0).
    tr.setPosition(fromBt(w.getOrigin()) - rotation * po.offset);
    tr.setRotation(rotation);
    // Records the pose just written, or the next syncIn would take it for a move by code and wake
    // the body every step.
    remember(po);
}

// Collects the touching pairs, compares them with the previous set, and only then calls
// components. Both maps are ordered by key, so the calls come in a repeatable order, enters before
// exits.
void PhysicsWorld::Impl::dispatchTriggers() {
    std::map<PairKey, TriggerPair> now;
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const PhysicsObject* a = objectOf(m->getBody0());
        const PhysicsObject* b = objectOf(m->getBody1());
        if (!a || !b || (!a->trigger && !b->trigger)) continue;
        for (int p = 0; p < m->getNumContacts(); ++p) {
            const btManifoldPoint& cp = m->getContactPoint(p);
            // Bullet keeps contact points for shapes that are near but apart; a positive distance
            // is a gap. The first point that touches settles the manifold.
            if (cp.getDistance() > 0) continue;
            Collider* ca = a->colliderAt(cp.m_index0);
            Collider* cb = b->colliderAt(cp.m_index1);
            if (ca && cb) now.emplace(keyOf(ca, cb), TriggerPair{ca, cb});
            break;
        }
    }
    // Calls run after the scan: they may switch colliders off, which changes the physics objects.
    std::vector<std::pair<TriggerPair, bool>> calls;
    for (const auto& [key, pair] : now)
        if (!touching.count(key)) calls.push_back({pair, true});
    // An exit needs both colliders to exist and be active, so switching one off ends the pair
    // silently.
    for (const auto& [key, pair] : touching)
        if (!now.count(key) && pair.a && pair.b && pair.a->isActiveAndEnabled() && pair.b->isActiveAndEnabled())
            calls.push_back({pair, false});
    // Stored before the calls run, so whatever they change is judged against this step's pairs at
    // the next scan.
    touching = std::move(now);

    auto notify = [this](Collider& self, Collider& other, bool enter) {
        Entity& e = self.entity();
        const Ref<Collider> otherRef(&other);
        // Size and component are fetched anew each turn, since a callback may add or remove
        // components and invalidate an iterator.
        for (std::size_t i = 0; i < e.components().size(); ++i) {
            Component& c = *e.components()[i];
            // An earlier component's callback may have destroyed the other collider, which the
            // reference reveals.
            if (!otherRef) return;
            owner.world_.guarded(c, enter ? "onTriggerEnter" : "onTriggerExit", [&] {
                if (enter)
                    c.onTriggerEnter(other);
                else
                    c.onTriggerExit(other);
            });
        }
    };
    for (auto& [pair, enter] : calls) {
        if (pair.a && pair.b) notify(*pair.a, *pair.b, enter);
        // Tested again because the first notification may have destroyed either collider. Both
        // sides are told, whichever of them is the trigger.
        if (pair.a && pair.b) notify(*pair.b, *pair.a, enter);
    }
}

// ---- queries ----------------------------------------------------------------------------------------------

void PhysicsWorld::Impl::query(const btCollisionShape& shape, const btTransform& pose, LayerMask mask,
                               std::vector<Collider*>* out, bool& any) {
    // The probe is tested against the world but never added to it. Objects are met at the pose
    // Bullet holds, so a transform written since the last step is not seen until the next syncIn.
    btCollisionObject probe;
    probe.setCollisionShape(const_cast<btCollisionShape*>(&shape));
    probe.setWorldTransform(pose);
    struct Callback : btCollisionWorld::ContactResultCallback {
        LayerMask mask;
        const btCollisionObject* probe;
        std::vector<Collider*>* out;
        bool found = false;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            // With no list to fill, the remaining objects are turned away before their costly
            // shape test.
            if (found && !out) return false;  // "any" needs one
            const PhysicsObject* po = objectOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
            return po && mask.contains(po->layer);
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                                 const btCollisionObjectWrapper* w1, int, int index1) override {
            if (cp.getDistance() > 0) return 0;
            // Bullet may pass the two objects in either order, so the probe is recognised by
            // address and the other side's index is used.
            const bool probeFirst = w0->getCollisionObject() == probe;
            const PhysicsObject* po = objectOf(probeFirst ? w1->getCollisionObject() : w0->getCollisionObject());
            Collider* c = po ? po->colliderAt(probeFirst ? index1 : index0) : nullptr;
            if (!c) return 0;
            found = true;
            // One collider can give several contact points; the search keeps it in the list once.
            if (out && std::find(out->begin(), out->end(), c) == out->end()) out->push_back(c);
            return 0;
        }
    } cb;
    cb.mask = mask;
    cb.probe = &probe;
    cb.out = out;
    dynamics.contactTest(&probe, cb);
    any = cb.found;
}

namespace {
// A capsule between two sphere centres, as a Bullet shape placed in the world.
struct CapsuleProbe {
    btCapsuleShape shape;
    btTransform pose;
    // Bullet's capsule stands along y, so the constructor finds the rotation from up to the
    // segment and centres it at the midpoint. From (0, 0, 0) to (2, 0, 0) it has height 2, turns
    // 90 degrees and sits at (1, 0, 0). Equal centres give height 0, a sphere.
    CapsuleProbe(Vec3 p0, Vec3 p1, float radius) : shape(std::max(radius, 1e-4f), (p1 - p0).length()) {
        const Vec3 axis = p1 - p0;
        Quat rotation = Quat::identity();
        // Coincident centres have no direction to normalise, and a sphere needs no rotation.
        if (axis.sqrLength() > 1e-12f) {
            const Vec3 n = axis.normalized();
            const Vec3 cross = Vec3::cross(Vec3::up(), n);
            const float dot = Vec3::dot(Vec3::up(), n);
            // Along the vertical the cross product vanishes and gives no axis: up needs no turn,
            // down a half turn about right. The clamp keeps rounding just past 1 from making acos
            // return NaN.
            rotation = cross.sqrLength() < 1e-12f ? (dot > 0 ? Quat::identity() : Quat::angleAxis(180, Vec3::right()))
                                                  : Quat::angleAxis(std::acos(std::clamp(dot, -1.0f, 1.0f)) * 57.29578f, cross);
        }
        pose = btTransform(toBt(rotation), toBt((p0 + p1) * 0.5f));
    }
};
}  // namespace

std::vector<Collider*> PhysicsWorld::overlapCapsule(Vec3 p0, Vec3 p1, float radius, LayerMask mask) {
    CapsuleProbe probe(p0, p1, radius);
    std::vector<Collider*> out;
    bool any = false;
    impl_->query(probe.shape, probe.pose, mask, &out, any);
    return out;
}

bool PhysicsWorld::checkCapsule(Vec3 p0, Vec3 p1, float radius, LayerMask mask) {
    CapsuleProbe probe(p0, p1, radius);
    bool any = false;
    // The null list makes the query stop testing shapes after its first hit.
    impl_->query(probe.shape, probe.pose, mask, nullptr, any);
    return any;
}

std::vector<Collider*> PhysicsWorld::overlapBox(Vec3 center, Vec3 halfExtents, Quat rotation, LayerMask mask) {
    std::vector<Collider*> out;
    overlapBox(center, halfExtents, rotation, mask, out);
    return out;
}

void PhysicsWorld::overlapBox(Vec3 center, Vec3 halfExtents, Quat rotation, LayerMask mask, std::vector<Collider*>& out) {
    btBoxShape box(toBt(halfExtents));
    // query appends and searches the list for duplicates, so leftovers from an earlier call would
    // both stay and hide new hits.
    out.clear();
    bool any = false;
    impl_->query(box, btTransform(toBt(rotation), toBt(center)), mask, &out, any);
}

bool PhysicsWorld::checkBox(Vec3 center, Vec3 halfExtents, Quat rotation, LayerMask mask) {
    btBoxShape box(toBt(halfExtents));
    bool any = false;
    impl_->query(box, btTransform(toBt(rotation), toBt(center)), mask, nullptr, any);
    return any;
}

std::vector<Collider*> PhysicsWorld::overlapSphere(Vec3 center, float radius, LayerMask mask) {
    btSphereShape sphere(std::max(radius, 1e-4f));
    std::vector<Collider*> out;
    bool any = false;
    impl_->query(sphere, btTransform(btQuaternion::getIdentity(), toBt(center)), mask, &out, any);
    return out;
}

bool PhysicsWorld::checkSphere(Vec3 center, float radius, LayerMask mask) {
    btSphereShape sphere(std::max(radius, 1e-4f));
    bool any = false;
    impl_->query(sphere, btTransform(btQuaternion::getIdentity(), toBt(center)), mask, nullptr, any);
    return any;
}

std::optional<RaycastHit> PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask) {
    const Vec3 dir = direction.normalized();
    // Written as a negation so that a NaN distance is refused along with zero and negative ones.
    if (dir == Vec3{} || !(maxDistance > 0)) return std::nullopt;
    // Keeps the ray's end point finite when a caller passes infinity.
    maxDistance = std::min(maxDistance, 1e6f);
    // The broadphase finds the objects whose boxes the ray crosses; each shape is then tested exactly.
    struct Candidates : btBroadphaseRayCallback {
        std::vector<const btCollisionObject*>* out;
        bool process(const btBroadphaseProxy* proxy) override {
            out->push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
            return true;
        }
    } cb;
    auto& candidates = impl_->candidates;
    candidates.clear();
    cb.out = &candidates;
    for (int i = 0; i < 3; ++i) {
        const float d = i == 0 ? dir.x : i == 1 ? dir.y : dir.z;
        // The box test multiplies by the inverse direction, so a zero component gets a large value
        // instead of a division by zero. Straight down, (0, -1, 0) gives y inverse -1 and signs 0,
        // 1, 0.
        cb.m_rayDirectionInverse[i] = d == 0 ? BT_LARGE_FLOAT : 1 / d;
        cb.m_signs[i] = cb.m_rayDirectionInverse[i] < 0;
    }
    cb.m_lambda_max = maxDistance;
    impl_->broadphase.rayTest(toBt(origin), toBt(origin + dir * maxDistance), cb);

    std::optional<RaycastHit> best;
    for (const btCollisionObject* o : candidates) {
        const PhysicsObject* po = objectOf(o);
        if (!po || !mask.contains(po->layer)) continue;
        for (const PhysicsShape& s : po->shapes) {
            // The stored geometry knows nothing of placement; this joins the object's pose, offset
            // included, with the child's place in a compound.
            const btTransform pose = o->getWorldTransform() * s.local;
            // The best distance so far becomes the limit: after a hit at 7 the next shape is
            // tested up to 7, and a hit at 4 replaces it. On a tie the earlier one stays.
            const auto hit = raycastShape(s.geometry, fromBt(pose.getOrigin()), fromBt(pose.getRotation()), origin, dir,
                                          best ? best->distance : maxDistance);
            if (hit && (!best || hit->distance < best->distance))
                best = RaycastHit{origin + dir * hit->distance, hit->normal, hit->distance, s.collider};
        }
    }
    return best;
}

}  // namespace engine
