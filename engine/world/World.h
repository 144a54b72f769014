#pragma once
// The loaded scenes and everything that runs them: entities, the frame loop, time, input, sequences,
// delayed calls, scene loading, the resource store and the preference store.
//
// One frame (runFrame), in this order:
//   1. input: the input source feeds this frame's keys, axes and pointers; systems route pointers;
//   2. physics steps, as many as the scaled time calls for (none at time scale 0), each:
//      physics-step hooks, the systems' step (solver, trigger callbacks), then sequences waiting for a
//      physics step;
//   3. components new since the last frame run onStart (also done before the first physics step, so a
//      component always starts before its first hook); then every-frame hooks;
//   4. sequences waiting for a frame or a time that has come; due delayed calls;
//   5. systems animate (state machines, animation events);
//   6. late-frame hooks; systems end the frame (audio follows its sources); the frontend renders;
//      queued destructions; scene switches.
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Name.h"
#include "engine/input/Input.h"
#include "engine/math/Quat.h"
#include "engine/message/Multicast.h"
#include "engine/object/Entity.h"
#include "engine/world/SceneManager.h"
#include "engine/world/SpawnNames.h"
#include "engine/world/DelayedCalls.h"
#include "engine/sequence/Scheduler.h"
#include "engine/time/Time.h"

namespace engine {

class EntityBuilder;
class PrefStore;
class Resources;

// An engine service that takes part in the frame (physics, animation, interface, ...).
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual void afterInput(World&) {}
    virtual void physicsStep(World&, float /*fixedDelta*/) {}
    virtual void animate(World&, float /*deltaTime*/) {}
    virtual void endFrame(World&) {}
};

class World : public EntityHost {
public:
    World(Resources& resources, PrefStore& prefs);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world being run (the last one constructed or made current); code without an entity at hand
    // (singletons, static helpers) reaches the world through it.
    static World* current();
    void makeCurrent();

    void runFrame(double realSeconds, const std::function<void()>& render = {});

    // Entities.
    Entity* createEntity(std::string name = "Entity", Entity* parent = nullptr);
    // A copy of a template of the resource store; nullptr (with a log line) when it cannot be built. Its
    // root gets a name unique within the run (see SpawnNames); scene entities keep theirs.
    Entity* spawn(std::string_view templateName, Entity* parent = nullptr);
    Entity* spawn(std::string_view templateName, Vec3 position, Quat rotation, Entity* parent = nullptr);
    void destroy(Entity* entity) override;
    void destroy(Component* component);
    void destroyAfter(Entity* entity, float seconds);

    Entity* findWithTag(Name tag) const;  // active entities only
    std::vector<Entity*> findAllWithTag(Name tag) const;
    // An active entity by a path of names from a root ("Canvas/StartPanel").
    Entity* find(std::string_view path) const;
    template <class T>
    T* findComponent(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> findComponents(bool includeInactive = false) const;
    const std::vector<Entity*>& roots() const { return roots_; }
    std::size_t entityCount() const { return entities_.size(); }

    // Services.
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Input& input() { return input_; }
    void setInputSource(InputSource* source) { inputSource_ = source; }

    // The screen the frontend draws on, in pixels; headless runs keep the interface's reference resolution.
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    void setScreenSize(int width, int height);

    // Platform events from the frontend: the window lost (false) or regained (true) the focus; the
    // application went to the background (true, minimised) or came back (false).
    Multicast<bool> onApplicationFocus;
    Multicast<bool> onApplicationPause;
    Scheduler& sequences() override { return scheduler_; }
    DelayedCalls& delayedCalls() { return delayedCalls_; }
    SceneManager& scenes() { return scenes_; }
    Resources& resources() { return resources_; }
    PrefStore& prefs() { return prefs_; }
    void addSystem(WorldSystem& system) { systems_.push_back(&system); }
    void removeSystem(WorldSystem& system);
    // An engine system owned by this world (physics, animation, interface), made on first use; S is
    // constructed from the world and takes part in the frame from then on.
    template <class S>
    S& system();
    template <class S>
    void provide(S& service);
    template <class S>
    S* service() const;

    // Runs fn (a hook of component c, described by `what`), logging an exception instead of passing it on:
    // one component's failure never stops the frame.
    template <class Fn>
    void guarded(Component& c, const char* what, Fn&& fn);

    // Asks the frontend to end the application after this frame.
    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Content so broken that the scene cannot be played (a level without its player): the frontend stops
    // and shows the reason instead of running an empty scene. The first reason reported is kept.
    void reportLoadFailure(std::string reason);
    const std::string& loadFailure() const { return loadFailure_; }
    // Why the last spawn that failed did; empty before any failed.
    const std::string& lastSpawnError() const { return lastSpawnError_; }

    // Runs a named message on one entity's components (see Entity::sendMessage). A message sent from
    // inside a message more than maxMessageDepth deep is dropped with a log line: a runaway chain. A message
    // that reaches a component's method while that same method is handling a message is dropped at once.
    bool deliver(Entity& target, Name method, const MessageArg& arg) override;
    // The same for one component alone (a message meant for one receiver among its entity's components).
    bool deliver(Component& target, Name method, const MessageArg& arg);
    static constexpr int maxMessageDepth = 64;

private:
    friend class Entity;
    friend class Component;
    friend class SceneManager;
    friend class EntityBuilder;

    enum HookList { FrameList, PhysicsList, LateList, HookListCount };

    Entity* newEntity(std::string name, Entity* parent, bool dormant, int scene);
    // A dormant copy of the template, or nullptr with a log line.
    Entity* buildSpawn(std::string_view templateName, Entity* parent);
    // By index: a system's callback may bring another system into being (the first sound of a run
    // creates the audio system), which then joins this very pass.
    template <class F>
    void forEachSystem(F&& call) {
        for (std::size_t i = 0; i < systems_.size(); ++i) call(*systems_[i]);
    }
    Component* attach(Entity& entity, const TypeInfo& type) override;
    void awaken(Entity& root);
    void setActive(Entity& e, bool active) override;
    void refreshActivity(Entity& e);
    void activate(Component& c);
    void deactivate(Component& c);
    void setEnabled(Component& c, bool enabled) override;
    void setParent(Entity& e, Entity* parent, bool keepWorldPlacement) override;
    void setTag(Entity& e, Name tag) override;
    void invoke(Component& c, Name method, float delaySeconds) override { delayedCalls_.schedule(c, method, delaySeconds); }
    void cancelInvoke(Component& c, Name method) override { delayedCalls_.cancel(c, method); }
    void cancelInvokes(Component& c) override { delayedCalls_.cancelAll(c); }
    bool isInvoking(const Component& c, Name method) const override { return delayedCalls_.pending(c, method); }
    bool isInvoking(const Component& c) const override { return delayedCalls_.pending(c); }

    void runStarts();
    void runHooks(HookList list);
    void compact(HookList list);
    void addToHookLists(Component& c);
    void removeFromHookLists(Component& c);
    void flushDestroys();
    void destroyNow(Entity& e);
    void destroyComponentNow(Component& c);
    void unloadAllBut(int scene);
    void freeSubtree(Entity& e);

    Resources& resources_;
    PrefStore& prefs_;
    Time time_;
    Input input_;
    InputSource* inputSource_ = nullptr;
    Scheduler scheduler_{time_};
    DelayedCalls delayedCalls_{time_};
    SceneManager scenes_;
    std::vector<WorldSystem*> systems_;
    std::vector<std::unique_ptr<WorldSystem>> ownedSystems_;
    // Services by a slot number each type draws once, so a look-up on a hot path is an index, not a hash.
    std::vector<void*> services_;

    std::vector<std::unique_ptr<Entity>> entities_;
    std::vector<Entity*> roots_;
    std::unordered_map<Name, std::vector<Entity*>> tagged_;
    std::vector<Component*> hooks_[HookListCount];
    bool hooksDirty_[HookListCount] = {};
    std::vector<Ref<Component>> pendingStarts_;
    std::vector<Ref<Entity>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;
    struct DestroyTimer {
        Ref<Entity> entity;
        double due;
    };
    std::vector<DestroyTimer> destroyTimers_;
    // Spare working lists of the start and destruction passes (see Borrowed).
    std::vector<Ref<Component>> spareComponents_;
    std::vector<Ref<Entity>> spareEntityRefs_;
    std::vector<Entity*> spareEntities_;
    // The children refreshActivity walks, a stack of them: each call pushes the entity's children and pops
    // them when done, so nested and re-entered calls share it and a steady game asks no heap for it.
    std::vector<Ref<Entity>> childStack_;

    // The component methods running as messages right now, innermost last.
    bool handling(const Component& c, Name method) const;
    bool withinMessageDepth(Name method, const Entity& target);
    // Runs the method on c when its type has one; false when it has none.
    bool call(Component& c, Name method, const MessageArg& arg);
    std::vector<std::pair<const Component*, Name>> inFlight_;
    int messageDepth_ = 0;
    bool messageCapLogged_ = false;  // once per frame
    bool quitRequested_ = false;
    int screenWidth_ = 1920, screenHeight_ = 1080;
    std::string loadFailure_;
    std::string lastSpawnError_;
    std::unique_ptr<EntityBuilder> spawner_;  // kept between spawns with its working storage
    SpawnNames spawnNames_;
};

template <class T>
std::vector<T*> World::findComponents(bool includeInactive) const {
    std::vector<T*> out;
    for (const Entity* r : roots_)
        for (T* t : r->getComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
}

template <class T>
T* World::findComponent(bool includeInactive) const {
    for (const Entity* r : roots_)
        if (T* t = r->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

void logHookFailure(const Component& c, const char* what, const char* error);

template <class Fn>
void World::guarded(Component& c, const char* what, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        logHookFailure(c, what, e.what());
    }
}

template <class S>
S& World::system() {
    static_assert(std::is_base_of_v<WorldSystem, S>);
    if (S* existing = service<S>()) return *existing;
    auto owned = std::make_unique<S>(*this);
    S& s = *owned;
    ownedSystems_.push_back(std::move(owned));
    addSystem(s);
    provide<S>(s);
    return s;
}

namespace detail {
std::size_t nextServiceSlot();
template <class S>
std::size_t serviceSlot() {
    static const std::size_t slot = nextServiceSlot();
    return slot;
}
}  // namespace detail

template <class S>
void World::provide(S& service) {
    const std::size_t slot = detail::serviceSlot<S>();
    if (slot >= services_.size()) services_.resize(slot + 1, nullptr);
    services_[slot] = &service;
}

template <class S>
S* World::service() const {
    const std::size_t slot = detail::serviceSlot<S>();
    return slot < services_.size() ? static_cast<S*>(services_[slot]) : nullptr;
}

}  // namespace engine
