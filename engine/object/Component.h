#pragma once
// Base of every behaviour. The world calls the hooks below; a type pays for a per-frame hook only when it
// overrides it. Hook order within a frame is documented on World::runFrame.
//
// onCreate runs once, the first time the component's entity is active in the hierarchy (a component on an
// inactive panel is created when the panel first opens); onActivate/onDeactivate pair up around every
// stretch of being active and enabled; onStart runs once before the first frame or physics hook;
// onDestroy runs once, for components whose onCreate ran.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/BlockPool.h"
#include "engine/core/Name.h"
#include "engine/core/Handle.h"
#include "engine/sequence/Scheduler.h"

namespace engine {

class Collider;
class Entity;
class Transform;
class World;
struct TypeInfo;

// Components come and go with spawned effects, so their memory is pooled.
class Component : public Handled, public SequenceOwner, public block_pool::Pooled {
public:
    ~Component() override = default;

    Entity& entity() const { return *entity_; }
    World& world() const;
    Transform& transform() const;
    const TypeInfo& typeInfo() const { return *type_; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const { return active_; }

    // Lifecycle hooks, called by the world only.
    virtual void onCreate() {}
    virtual void onActivate() {}
    virtual void onStart() {}
    virtual void onFrame() {}
    virtual void onPhysicsStep() {}
    virtual void onLateFrame() {}
    virtual void onDeactivate() {}
    virtual void onDestroy() {}
    // A trigger collider and another collider began or stopped touching; called on every component of
    // both entities, after the physics step that saw it.
    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onTriggerExit(Collider& /*other*/) {}

    // Timed sequences of this component; they stop when its entity is deactivated or destroyed.
    // Starting one while the entity is inactive logs an error and does nothing.
    SequenceId startSequence(Sequence sequence) { return startSequence(Name(), std::move(sequence)); }
    SequenceId startSequence(Name name, Sequence sequence);
    void stopSequence(SequenceId id);
    void stopSequence(Name name);
    void stopAllSequences();

    // Delayed calls of this component's own methods, by name, on scaled time.
    void invoke(Name method, float delaySeconds);
    void cancelInvoke(Name method);
    void cancelInvokes();
    bool isInvoking(Name method) const;
    bool isInvoking() const;

    // "Type on 'entity'", for messages about this component.
    std::string describeOwner() const override;

    // Shortcuts to the entity's lookups.
    template <class T>
    T* getComponent() const;
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* getComponentInParent() const;

private:
    friend class World;
    friend class Entity;
    friend class Scheduler;
    friend class EntityBuilder;

    Entity* entity_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;  // onCreate ran
    bool active_ = false;   // onActivate ran without a matching onDeactivate
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyQueued_ = false;
    std::int32_t hookSlot_[3] = {-1, -1, -1};
};

}  // namespace engine
