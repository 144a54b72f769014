#pragma once
// A component of which the process keeps one: adopted when exactly one is in the loaded scenes, otherwise
// (none, or several) made afresh on an entity of its own that persists across scene loads.
#include <typeinfo>
#include <vector>

#include "engine/data/Codec.h"
#include "engine/world/World.h"

namespace game {

template <class T>
class Singleton : public engine::Component {
public:
    static T* mInstance(engine::World& world);
    static T* mInstance() { return mInstance(*engine::World::current()); }
    // Stores the object when it is a T, else nothing.
    static void setInstance(engine::Component* c) { _mInstance = dynamic_cast<T*>(c); }
    static void resetInstance() { _mInstance.reset(); }

private:
    static inline engine::Ref<T> _mInstance;
};

template <class T>
T* Singleton<T>::mInstance(engine::World& world) {
    if (T* live = _mInstance.get()) return live;
    const std::string name = engine::typeNameOf(typeid(T));
    const std::vector<T*> found = world.findComponents<T>(true);
    if (found.size() == 1) {
        found.front()->entity().setName(name);
        _mInstance = found.front();
        return found.front();
    }
    for (T* t : found) world.destroy(&t->entity());
    engine::Entity* e = world.createEntity(name);
    T* made = e->template addComponent<T>();
    e->persist();
    _mInstance = made;
    return made;
}

}  // namespace game
