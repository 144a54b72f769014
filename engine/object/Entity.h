#pragma once
// An entity: a named, tagged node of the scene tree with a transform and components. Entities are owned
// by their World; code keeps Ref<Entity> across frames, never raw pointers.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/BlockPool.h"
#include "engine/core/Handle.h"
#include "engine/core/Name.h"
#include "engine/message/MessageArg.h"
#include "engine/object/Component.h"
#include "engine/object/EntityHost.h"
#include "engine/object/Transform.h"

namespace engine {

class World;
struct TypeInfo;

// Entities come and go with spawned effects, so their memory is pooled.
class Entity final : public Handled, public block_pool::Pooled {
public:
    ~Entity() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    // The template this root was spawned from; empty for what a scene placed and for children.
    const std::string& spawnedFrom() const { return spawnedFrom_; }
    Name tag() const { return tag_; }
    void setTag(Name tag);
    bool compareTag(Name tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Activation and deactivation run the hooks at once, for this entity and its subtree.
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Entity* parent() const { return parent_; }
    const std::vector<Entity*>& children() const { return children_; }
    void setParent(Entity* parent, bool keepWorldPlacement = true);
    // A descendant by a path of names ("Arm/Hand"); the first match at each step.
    Entity* findChild(std::string_view path) const;
    Entity& root();
    World& world() const { return world_; }
    EntityHost& host() const { return host_; }

    // The scene number of entities that persist across loads.
    static constexpr int persistentScene = -1;
    // Keeps this root entity (and its subtree) when another scene loads.
    void persist();
    int scene() const;

    // Queues destruction at the end of the frame.
    void destroy();
    bool destroyQueued() const { return destroyQueued_; }

    template <class T>
    T* addComponent();
    Component* addComponent(const TypeInfo& type);
    // Pooled, like the components themselves, so a spawned entity's list costs no heap request.
    using Components = std::vector<std::unique_ptr<Component>, block_pool::Allocator<std::unique_ptr<Component>>>;
    const Components& components() const { return components_; }

    template <class T>
    T* getComponent() const;
    template <class T>
    std::vector<T*> getComponents() const;
    // This entity first, then its descendants depth first; inactive ones only when asked.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    // This entity first, then its ancestors.
    template <class T>
    T* getComponentInParent() const;

    // Runs the method of that name on each component that has it, in component order. Returns whether
    // any component received it; a missing receiver is logged only when one is required.
    bool sendMessage(Name method, const MessageArg& arg = {}, Receiver receiver = Receiver::Optional);
    // The same on this entity and then on each of its ancestors.
    bool sendMessageUpwards(Name method, const MessageArg& arg = {}, Receiver receiver = Receiver::Optional);

private:
    friend class World;
    friend class EntityBuilder;
    // The world passes itself twice: as the World that code asks for, and as the host that entities use.
    Entity(World& world, EntityHost& host, std::string name);

    template <class T>
    void collectInChildren(bool includeInactive, std::vector<T*>& out) const;

    World& world_;
    EntityHost& host_;
    std::string name_;
    std::string spawnedFrom_;
    Name tag_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyQueued_ = false;
    int scene_ = 0;  // meaningful on roots only
    Entity* parent_ = nullptr;
    std::vector<Entity*> children_;
    Components components_;
    Transform transform_{*this};
    std::size_t worldIndex_ = 0;
};

const TypeInfo& typeInfoOf(std::type_index type);

template <class T>
T* Entity::addComponent() {
    static_assert(std::is_base_of_v<Component, T>);
    return static_cast<T*>(addComponent(typeInfoOf(typeid(T))));
}

template <class T>
T* Entity::getComponent() const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> Entity::getComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* Entity::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = getComponent<T>()) return t;
    for (const Entity* child : children_)
        if (T* t = child->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
void Entity::collectInChildren(bool includeInactive, std::vector<T*>& out) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (const Entity* child : children_) child->collectInChildren<T>(includeInactive, out);
}

template <class T>
std::vector<T*> Entity::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    collectInChildren<T>(includeInactive, out);
    return out;
}

template <class T>
T* Entity::getComponentInParent() const {
    for (const Entity* e = this; e; e = e->parent_)
        if (T* t = e->getComponent<T>()) return t;
    return nullptr;
}

template <class T>
T* Component::getComponent() const {
    return entity_->getComponent<T>();
}
template <class T>
T* Component::getComponentInChildren(bool includeInactive) const {
    return entity_->getComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::getComponentInParent() const {
    return entity_->getComponentInParent<T>();
}

}  // namespace engine
