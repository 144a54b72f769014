/*
 * Implements the tree node that components hang on. Changes that reach beyond the node, such as
 * activation, parenting, tags, destruction and attaching components, go to the host, while path
 * lookup, root search and message routing walk the parent and child links directly. The scene
 * number is kept on the root, so reading it means climbing first.
 */
#include "engine/object/Entity.h"

#include "engine/core/Log.h"

namespace engine {

Entity::Entity(World& world, EntityHost& host, std::string name) : world_(world), host_(host), name_(std::move(name)) {}

Entity::~Entity() = default;

void Entity::setTag(Name tag) { host_.setTag(*this, tag); }

void Entity::setActive(bool active) { host_.setActive(*this, active); }

void Entity::setParent(Entity* parent, bool keepWorldPlacement) { host_.setParent(*this, parent, keepWorldPlacement); }

Entity* Entity::findChild(std::string_view path) const {
    const Entity* at = this;
    std::size_t start = 0;
    // "Arm/Hand" has size 8: the first pass takes "Arm" and moves start to 4, the second takes
    // "Hand" and moves it to 9, which ends the loop. A step without a match makes the result null.
    // A trailing slash adds an empty last step, which matches only a child with an empty name.
    while (at && start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, end - start);
        const Entity* next = nullptr;
        for (const Entity* c : at->children_)
            if (c->name_ == part) {
                next = c;
                break;
            }
        at = next;
        start = end + 1;
    }
    return const_cast<Entity*>(at == this ? nullptr : at);
}

Entity& Entity::root() {
    Entity* e = this;
    while (e->parent_) e = e->parent_;
    return *e;
}

void Entity::persist() {
    if (parent_) {
        log::warning("only a root entity can persist across scene loads; '" + name_ + "' has a parent");
        return;
    }
    // Children need no mark of their own, because scene() reads the number from their root.
    scene_ = persistentScene;
}

int Entity::scene() const {
    const Entity* e = this;
    while (e->parent_) e = e->parent_;
    return e->scene_;
}

void Entity::destroy() { host_.destroy(this); }

Component* Entity::addComponent(const TypeInfo& type) { return host_.attach(*this, type); }

bool Entity::sendMessage(Name method, const MessageArg& arg, Receiver receiver) {
    const bool received = host_.deliver(*this, method, arg);
    if (!received && receiver == Receiver::Required)
        log::error("message '" + method.str() + "' has no receiver on '" + name_ + "'");
    return received;
}

bool Entity::sendMessageUpwards(Name method, const MessageArg& arg, Receiver receiver) {
    bool received = false;
    // deliver stands before the || so that it runs on every ancestor; the other way round, the
    // first receiver would short-circuit the rest.
    for (Entity* e = this; e; e = e->parent_) received = host_.deliver(*e, method, arg) || received;
    if (!received && receiver == Receiver::Required)
        log::error("message '" + method.str() + "' has no receiver on '" + name_ + "' or its parents");
    return received;
}

}  // namespace engine
