#pragma once
// What entities and components ask of the world that owns them. The world implements it; the object layer
// sees no more of the world than this, so it stays below the world that ties objects, content and scenes
// together.
#include "engine/core/Name.h"
#include "engine/message/MessageArg.h"

namespace engine {

class Component;
class Entity;
class Scheduler;
struct TypeInfo;

class EntityHost {
public:
    virtual ~EntityHost() = default;
    virtual void setActive(Entity& e, bool active) = 0;
    virtual void setParent(Entity& e, Entity* parent, bool keepWorldPlacement) = 0;
    virtual void setTag(Entity& e, Name tag) = 0;
    virtual void destroy(Entity* e) = 0;
    virtual Component* attach(Entity& e, const TypeInfo& type) = 0;
    virtual bool deliver(Entity& target, Name method, const MessageArg& arg) = 0;
    virtual void setEnabled(Component& c, bool enabled) = 0;

    virtual Scheduler& sequences() = 0;
    virtual void invoke(Component& c, Name method, float delaySeconds) = 0;
    virtual void cancelInvoke(Component& c, Name method) = 0;
    virtual void cancelInvokes(Component& c) = 0;
    virtual bool isInvoking(const Component& c, Name method) const = 0;
    virtual bool isInvoking(const Component& c) const = 0;
};

}  // namespace engine
