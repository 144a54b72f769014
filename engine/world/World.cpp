/*
 * Runs a tree of entities and their components: building, activation, the frame loop, destruction
 * and named messages. A component passes through onCreate, onActivate and a queued onStart before
 * it joins the hook lists that runFrame walks. Hooks can call back into most of these steps, so
 * the loops go by index, over a batch swapped out of its queue, or through Refs tested before use,
 * and flags are set before the hook they belong to is called. destroy merely queues; flushDestroys
 * does the work near the end of the frame, before scene switches.
 */
#include "engine/world/World.h"

#include <algorithm>
#include <exception>

#include "engine/core/Borrowed.h"
#include "engine/core/Log.h"
#include "engine/world/EntityBuilder.h"
#include "engine/data/ReadContext.h"
#include "engine/data/Resources.h"
#include "engine/object/TypeInfo.h"

namespace engine {

namespace {
World* currentWorld = nullptr;
}

// The counter is shared by the whole process, so a service type has the same slot number in every
// World, while each World keeps its own table of pointers.
std::size_t detail::nextServiceSlot() {
    static std::size_t next = 0;
    return next++;
}

// scenes_ receives a World still under construction. Its constructor merely stores the reference,
// which matters because the members declared after scenes_ do not exist yet.
World::World(Resources& resources, PrefStore& prefs) : resources_(resources), prefs_(prefs), scenes_(*this) {
    scenes_.setBuildList(resources_.buildList());
    currentWorld = this;
}

// destroyNow takes the entity out of roots_, so taking the front again each time ends the loop and
// also catches roots that destruction hooks add. Owned systems then go newest first, so one made
// on behalf of another outlives nothing it was built upon.
World::~World() {
    while (!roots_.empty()) destroyNow(*roots_.front());
    // Systems go after the entities, whose components still talk to them while being destroyed.
    systems_.clear();
    while (!ownedSystems_.empty()) ownedSystems_.pop_back();
    // Another World may have become current since; its pointer must stay.
    if (currentWorld == this) currentWorld = nullptr;
}

World* World::current() { return currentWorld; }

void World::setScreenSize(int width, int height) {
    // A size of 0 by 0 is stored as 1 by 1, so a division by width or height never meets zero.
    screenWidth_ = std::max(1, width);
    screenHeight_ = std::max(1, height);
}

void World::reportLoadFailure(std::string reason) {
    // Later reasons are dropped without a log line. The log call has to come before the move,
    // which leaves the string's content unspecified.
    if (!loadFailure_.empty()) return;
    log::error(reason);
    loadFailure_ = std::move(reason);
}

void World::makeCurrent() { currentWorld = this; }

void World::removeSystem(WorldSystem& system) { std::erase(systems_, &system); }

// ---- the frame -------------------------------------------------------------------------------------------

void World::runFrame(double realSeconds, const std::function<void()>& render) {
    // With several worlds alive, code that asks for the current one during this frame gets the one
    // that is running.
    currentWorld = this;
    messageCapLogged_ = false;
    time_.beginFrame(realSeconds);

    input_.beginFrame();
    if (inputSource_) inputSource_->feed(input_, time_.frameCount() - 1);
    if (input_.quitRequested()) quitRequested_ = true;
    forEachSystem([&](WorldSystem& s) { s.afterInput(*this); });

    // Each step runs the pending starts first, so a component activated by one step has started
    // before the next step's hooks.
    while (time_.physicsStepDue()) {
        runStarts();
        time_.beginPhysicsStep();
        runHooks(PhysicsList);
        forEachSystem([&](WorldSystem& s) { s.physicsStep(*this, time_.fixedDeltaTime()); });
        scheduler_.resumePhysicsWaits();
        time_.endPhysicsStep();
    }

    // Needed even after physics steps: it covers frames without a step and components activated
    // during the last one.
    runStarts();
    runHooks(FrameList);

    scheduler_.resumeFrameWaits();
    delayedCalls_.runDue();

    forEachSystem([&](WorldSystem& s) { s.animate(*this, time_.deltaTime()); });

    runHooks(LateList);
    forEachSystem([&](WorldSystem& s) { s.endFrame(*this); });
    if (render) render();

    const double now = time_.timeAsDouble();
    // Timers whose entity is already gone are dropped. destroy runs no hooks, it just queues, so
    // nothing can add to destroyTimers_ while it is being filtered, and the flush below frees
    // these entities in this same frame.
    std::erase_if(destroyTimers_, [&](const DestroyTimer& t) {
        if (!t.entity) return true;
        if (t.due > now + clockTolerance) return false;
        destroy(t.entity.get());
        return true;
    });
    flushDestroys();
    scenes_.endOfFrame();
}

void logHookFailure(const Component& c, const char* what, const char* error) {
    log::error(std::string(what) + " of " + c.typeInfo().name + " on '" + c.entity().name() + "' failed: " + error);
}

// Swapping the queue out lets onStart activate further components: they land in the emptied queue
// and the outer loop starts them in this same call.
void World::runStarts() {
    while (!pendingStarts_.empty()) {
        Borrowed<Ref<Component>> batch(spareComponents_);
        batch->swap(pendingStarts_);
        for (const Ref<Component>& ref : *batch) {
            Component* c = ref.get();
            if (!c) continue;
            // Cleared before the test below, so a component that was switched off while waiting
            // can be queued again by activate.
            c->startQueued_ = false;
            if (c->started_ || !c->active_) continue;  // requeued when it becomes active again
            c->started_ = true;
            guarded(*c, "onStart", [c] { c->onStart(); });
            // onStart may have switched the component off. It then joins the lists at its next
            // activation, where activate finds started_ already set.
            if (c->active_) addToHookLists(*c);
        }
    }
}

// A hook may add to or remove from the list being walked. Additions go beyond count, removals
// leave a null slot, so the index stays right even if the vector reallocates.
void World::runHooks(HookList list) {
    auto& items = hooks_[list];
    const std::size_t count = items.size();  // components added meanwhile wait for the next frame
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = items[i];
        if (!c) continue;
        switch (list) {
            case FrameList: guarded(*c, "onFrame", [c] { c->onFrame(); }); break;
            case PhysicsList: guarded(*c, "onPhysicsStep", [c] { c->onPhysicsStep(); }); break;
            case LateList: guarded(*c, "onLateFrame", [c] { c->onLateFrame(); }); break;
            case HookListCount: break;
        }
    }
    // Slots close up after the pass, since moving entries during it would make the loop skip some
    // components.
    if (hooksDirty_[list]) compact(list);
}

// Keeps the order and rewrites the stored slots: with A, null, C the kept entries are A and C, and
// C's slot changes from 2 to 1.
void World::compact(HookList list) {
    auto& items = hooks_[list];
    std::size_t kept = 0;
    for (Component* c : items)
        if (c) {
            c->hookSlot_[list] = static_cast<std::int32_t>(kept);
            items[kept++] = c;
        }
    items.resize(kept);
    hooksDirty_[list] = false;
}

void World::addToHookLists(Component& c) {
    // The order of these bits must match the HookList enum, as the same index picks the bit, the
    // list and the component's slot.
    static constexpr unsigned bits[HookListCount] = {HookFrame, HookPhysicsStep, HookLateFrame};
    for (int l = 0; l < HookListCount; ++l) {
        // A slot of 0 or more means the component is already listed; adding it twice would run its
        // hook twice a frame.
        if (!(c.type_->hooks & bits[l]) || c.hookSlot_[l] >= 0) continue;
        c.hookSlot_[l] = static_cast<std::int32_t>(hooks_[l].size());
        hooks_[l].push_back(&c);
    }
}

void World::removeFromHookLists(Component& c) {
    for (int l = 0; l < HookListCount; ++l) {
        if (c.hookSlot_[l] < 0) continue;
        // Nulling the slot instead of erasing it takes constant time and leaves every other
        // component's hookSlot_ valid.
        hooks_[l][static_cast<std::size_t>(c.hookSlot_[l])] = nullptr;
        c.hookSlot_[l] = -1;
        hooksDirty_[l] = true;
    }
}

// ---- entities and components ------------------------------------------------------------------------------

Entity* World::newEntity(std::string name, Entity* parent, bool dormant, int scene) {
    auto owned = std::unique_ptr<Entity>(new Entity(*this, *this, std::move(name)));
    Entity* e = owned.get();
    // Read before the push, so it equals the entity's position in entities_; freeSubtree relies on
    // that to remove it without a search.
    e->worldIndex_ = entities_.size();
    entities_.push_back(std::move(owned));
    if (parent) {
        e->parent_ = parent;
        parent->children_.push_back(e);
    } else {
        // A scene number is stored here for roots alone; setParent writes one when a child becomes
        // a root.
        e->scene_ = scene;
        roots_.push_back(e);
    }
    // A dormant entity is left inactive in the hierarchy, so attach runs no hooks on it and awaken
    // later finds a change to apply.
    if (!dormant) e->activeInHierarchy_ = !parent || parent->activeInHierarchy_;
    return e;
}

Entity* World::createEntity(std::string name, Entity* parent) {
    return newEntity(std::move(name), parent, false, scenes_.activeScene().id);
}

Component* World::attach(Entity& e, const TypeInfo& type) {
    std::unique_ptr<Component> owned = type.create();
    Component* c = owned.get();
    // Owner and type must be in place before activate, because hooks and addToHookLists read them.
    c->entity_ = &e;
    c->type_ = &type;
    e.components_.push_back(std::move(owned));
    if (e.activeInHierarchy_) activate(*c);
    return c;
}

// Works because a dormant root is still marked inactive while its own switch may be on. Under an
// inactive parent nothing happens until that parent is activated.
void World::awaken(Entity& root) { refreshActivity(root); }

Entity* World::buildSpawn(std::string_view templateName, Entity* parent) {
    // The kept builder is taken for the build and put back after, so a build inside a build gets its own.
    std::unique_ptr<EntityBuilder> builder = std::move(spawner_);
    if (!builder) builder = std::make_unique<EntityBuilder>(*this, resources_, 0);
    // The destructor puts the builder back on every way out, exceptions included. After a nested
    // build, the outer builder replaces the one the inner build left, so a single one is kept.
    struct PutBack {
        std::unique_ptr<EntityBuilder>& slot;
        std::unique_ptr<EntityBuilder>& builder;
        ~PutBack() { slot = std::move(builder); }
    } putBack{spawner_, builder};
    try {
        Entity* root = builder->buildTemplate(templateName, parent, parent ? parent->scene() : scenes_.activeScene().id);
        // The copy is renamed before it is awakened, so its hooks see the final name, such as
        // "Brawler 2", while spawnedFrom_ keeps the template's name.
        root->setName(spawnNames_.give(root->name()));
        root->spawnedFrom_ = std::string(templateName);
        return root;
    } catch (const ContentError& e) {
        lastSpawnError_ = "cannot spawn '" + std::string(templateName) + "': " + e.what();
        log::error(lastSpawnError_);
        return nullptr;
    }
}

Entity* World::spawn(std::string_view templateName, Entity* parent) {
    Entity* root = buildSpawn(templateName, parent);
    if (root) awaken(*root);
    return root;
}

Entity* World::spawn(std::string_view templateName, Vec3 position, Quat rotation, Entity* parent) {
    Entity* root = buildSpawn(templateName, parent);
    if (!root) return nullptr;
    // Placed while still dormant, so its hooks first see it where it belongs.
    root->transform().setPosition(position);
    root->transform().setRotation(rotation);
    awaken(*root);
    return root;
}

// Changes the entity's own switch. Under an inactive parent that is all that happens, as the
// combined state stays off.
void World::setActive(Entity& e, bool active) {
    if (e.activeSelf_ == active) return;
    e.activeSelf_ = active;
    refreshActivity(e);
}

// An entity is active when its own switch is on and its parent, if it has one, is active.
// Recursion stops where this result is unchanged, so a child switched off by itself keeps its
// whole subtree untouched when the parent toggles.
void World::refreshActivity(Entity& e) {
    const bool should = e.activeSelf_ && (!e.parent_ || e.parent_->activeInHierarchy_);
    if (should == e.activeInHierarchy_) return;
    e.activeInHierarchy_ = should;
    // Hooks may change activity again; whoever changed it has already handled this entity then.
    if (should) {
        for (std::size_t i = 0; i < e.components_.size(); ++i) {
            if (!e.activeInHierarchy_) return;
            activate(*e.components_[i]);
        }
    } else {
        // All sequences of the entity stop before the first onDeactivate runs. Delayed calls are
        // not cancelled here; destruction does that.
        for (const auto& c : e.components_) scheduler_.stopAll(*c);
        for (std::size_t i = 0; i < e.components_.size(); ++i) {
            if (e.activeInHierarchy_) return;
            deactivate(*e.components_[i]);
        }
    }
    // Hooks may move or destroy children meanwhile: walk a copy, by index, as the stack may grow under us.
    const std::size_t base = childStack_.size();
    childStack_.insert(childStack_.end(), e.children_.begin(), e.children_.end());
    const std::size_t end = childStack_.size();
    // A child destroyed meanwhile gives null and one moved elsewhere has another parent_; both are
    // skipped. With 3 entries already on the stack and two children, this walks 3 and 4, then the
    // stack shrinks back to 3.
    for (std::size_t i = base; i < end; ++i)
        if (Entity* child = childStack_[i].get(); child && child->parent_ == &e) refreshActivity(*child);
    childStack_.resize(base);
}

void World::activate(Component& c) {
    // Comes before the enabled test, so a disabled component on an active entity still gets
    // onCreate, once in its life.
    if (!c.created_) {
        c.created_ = true;
        guarded(c, "onCreate", [&c] { c.onCreate(); });
        if (!c.entity_->activeInHierarchy_) return;
    }
    // onCreate may already have activated the component by enabling it, so active_ is tested after
    // that hook.
    if (!c.enabled_ || c.active_) return;
    c.active_ = true;
    guarded(c, "onActivate", [&c] { c.onActivate(); });
    if (!c.active_) return;  // turned off again inside onActivate
    if (c.started_) {
        addToHookLists(c);
    } else if (!c.startQueued_) {
        // The flag stays set if the component is switched off before the start pass, so off and on
        // again does not queue it twice.
        c.startQueued_ = true;
        pendingStarts_.emplace_back(&c);
    }
}

// The state is cleared and the lists left before the hook, so onDeactivate may activate the
// component again. started_ is kept, so onStart does not repeat.
void World::deactivate(Component& c) {
    if (!c.active_) return;
    c.active_ = false;
    removeFromHookLists(c);
    guarded(c, "onDeactivate", [&c] { c.onDeactivate(); });
}

void World::setEnabled(Component& c, bool enabled) {
    if (c.enabled_ == enabled) return;
    c.enabled_ = enabled;
    // In these cases just the flag is stored; activate reads it when the entity comes on or
    // onCreate returns. Unlike switching off the entity, disabling a component does not stop its
    // sequences.
    if (!c.entity_->activeInHierarchy_ || !c.created_) return;
    if (enabled)
        activate(c);
    else
        deactivate(c);
}

// The walk up from the new parent starts at that parent itself, so it refuses the entity as its
// own parent as well as any descendant, which would close a cycle.
void World::setParent(Entity& e, Entity* parent, bool keepWorldPlacement) {
    if (parent == e.parent_) return;
    for (const Entity* p = parent; p; p = p->parent_)
        if (p == &e) {
            log::error("cannot put '" + e.name_ + "' under its own descendant '" + parent->name_ + "'");
            return;
        }
    // Placement and scene are read while the old parent is still linked, since both may depend on
    // it.
    const Vec3 position = e.transform_.position();
    const Quat rotation = e.transform_.rotation();
    const Vec3 scale = e.transform_.lossyScale();
    const int scene = e.scene();
    if (e.parent_)
        std::erase(e.parent_->children_, &e);
    else
        std::erase(roots_, &e);
    e.parent_ = parent;
    if (parent) {
        parent->children_.push_back(&e);
    } else {
        e.scene_ = scene;
        roots_.push_back(&e);
    }
    if (keepWorldPlacement) {
        e.transform_.setPosition(position);
        e.transform_.setRotation(rotation);
        const Vec3 parentScale = parent ? parent->transform_.lossyScale() : Vec3::one();
        // Turns world scale into local scale: 6 under a parent scaled 2 becomes 3. Under a parent
        // scale of 0 the world value is kept, avoiding a division by zero.
        auto part = [](float v, float d) { return d == 0.0f ? v : v / d; };
        e.transform_.setLocalScale({part(scale.x, parentScale.x), part(scale.y, parentScale.y), part(scale.z, parentScale.z)});
    }
    // The new parent may differ in activity from the old one, so hooks can run before setParent
    // returns.
    refreshActivity(e);
}

void World::setTag(Entity& e, Name tag) {
    if (e.tag_ == tag) return;
    // The entity must leave the old tag's list, which holds plain pointers. An empty tag has no
    // list.
    if (!e.tag_.empty()) std::erase(tagged_[e.tag_], &e);
    e.tag_ = tag;
    if (!tag.empty()) tagged_[tag].push_back(&e);
}

Entity* World::findWithTag(Name tag) const {
    auto it = tagged_.find(tag);
    if (it == tagged_.end()) return nullptr;
    // The list is in order of tagging, so the active entity that has carried the tag longest wins.
    for (Entity* e : it->second)
        if (e->activeInHierarchy_) return e;
    return nullptr;
}

std::vector<Entity*> World::findAllWithTag(Name tag) const {
    std::vector<Entity*> out;
    auto it = tagged_.find(tag);
    if (it == tagged_.end()) return out;
    for (Entity* e : it->second)
        if (e->activeInHierarchy_) out.push_back(e);
    return out;
}

// For "Canvas/StartPanel" the root must be named "Canvas" and "StartPanel" is sought below it.
// Roots may share a name: if one has no active match, the search goes on with the next.
Entity* World::find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (Entity* r : roots_) {
        if (r->name_ != first || !r->activeInHierarchy_) continue;
        if (slash == std::string_view::npos) return r;
        Entity* e = r->findChild(path.substr(slash + 1));
        if (e && e->activeInHierarchy_) return e;
    }
    return nullptr;
}

// ---- destruction ------------------------------------------------------------------------------------------

void World::destroy(Entity* e) {
    // The flag keeps an entity from being queued twice; the queue holds a Ref because something
    // else may free the entity before the flush.
    if (!e || e->destroyQueued_) return;
    e->destroyQueued_ = true;
    destroyQueue_.emplace_back(e);
}

void World::destroy(Component* c) {
    if (!c || c->destroyQueued_) return;
    c->destroyQueued_ = true;
    componentDestroyQueue_.emplace_back(c);
}

// A delay of zero or less becomes an ordinary queued destruction. With 2 seconds asked at time 10,
// the entity goes at the end of the first frame that reaches 12.
void World::destroyAfter(Entity* e, float seconds) {
    if (!e) return;
    if (seconds <= 0)
        destroy(e);
    else
        destroyTimers_.push_back({Ref<Entity>(e), time_.timeAsDouble() + seconds});
}

void World::flushDestroys() {
    // Destruction hooks may queue more; a few rounds settle it, the rest waits for the next frame.
    for (int round = 0; round < 8 && (!destroyQueue_.empty() || !componentDestroyQueue_.empty()); ++round) {
        Borrowed<Ref<Component>> components(spareComponents_);
        // The live queue is left empty, so requests made by hooks gather there for the next round
        // instead of changing the batch being walked.
        components->swap(componentDestroyQueue_);
        for (const auto& ref : *components)
            if (Component* c = ref.get()) destroyComponentNow(*c);
        Borrowed<Ref<Entity>> entities(spareEntityRefs_);
        entities->swap(destroyQueue_);
        for (const auto& ref : *entities)
            if (Entity* e = ref.get()) destroyNow(*e);
    }
}

// Works in phases: deactivate the subtree, run onDestroy throughout, unlink, free. Every entity of
// the subtree is thus still in memory while the onDestroy hooks look at one another.
void World::destroyNow(Entity& e) {
    e.destroyQueued_ = true;
    if (e.activeInHierarchy_) {
        // The own switch has to go off first, or refreshActivity would compute the same active
        // state and return.
        e.activeSelf_ = false;
        refreshActivity(e);
    }
    Borrowed<Entity*> subtree(spareEntities_);
    subtree->push_back(&e);
    // The list grows while it is walked, which puts each parent ahead of its children, so
    // onDestroy runs from the root downwards.
    for (std::size_t i = 0; i < subtree->size(); ++i)
        for (Entity* child : (*subtree)[i]->children_) subtree->push_back(child);
    for (Entity* x : *subtree)
        for (const auto& c : x->components_) {
            scheduler_.stopAll(*c);
            delayedCalls_.cancelAll(*c);
            // A component that never had onCreate gets no onDestroy. Clearing the flag before the
            // hook prevents a second call.
            if (c->created_) {
                c->created_ = false;
                guarded(*c, "onDestroy", [&c] { c->onDestroy(); });
            }
        }
    if (e.parent_)
        std::erase(e.parent_->children_, &e);
    else
        std::erase(roots_, &e);
    e.parent_ = nullptr;
    freeSubtree(e);
}

// Runs no hooks of its own loop; children are freed before their parent, each popped first so the
// loop ends.
void World::freeSubtree(Entity& e) {
    while (!e.children_.empty()) {
        Entity* child = e.children_.back();
        e.children_.pop_back();
        freeSubtree(*child);
    }
    if (!e.tag_.empty()) std::erase(tagged_[e.tag_], &e);
    // The lists hold plain pointers, so a component must be out of them before its memory goes.
    for (const auto& c : e.components_) removeFromHookLists(*c);
    const std::size_t index = e.worldIndex_;
    // Fills the gap with the last entity: removing index 1 of 5 moves the one at 4 to 1 and
    // updates its worldIndex_. The order of entities_ is therefore not the order of creation.
    if (index + 1 != entities_.size()) {
        std::swap(entities_[index], entities_.back());
        entities_[index]->worldIndex_ = index;
    }
    entities_.pop_back();  // frees the entity and its components
}

void World::destroyComponentNow(Component& c) {
    Entity& e = *c.entity_;
    deactivate(c);
    scheduler_.stopAll(c);
    delayedCalls_.cancelAll(c);
    if (c.created_) {
        c.created_ = false;
        guarded(c, "onDestroy", [&c] { c.onDestroy(); });
    }
    // This frees c, so nothing may use it afterwards; the entity was fetched at the top for that
    // reason.
    std::erase_if(e.components_, [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
}

void World::unloadAllBut(int scene) {
    // Collected first because destroyNow changes roots_, and as Refs because one root's hooks may
    // bring down another. Children go with their root, whatever the scene.
    std::vector<Ref<Entity>> doomed;
    for (Entity* r : roots_)
        if (r->scene_ != scene && r->scene_ != Entity::persistentScene) doomed.emplace_back(r);
    for (const auto& ref : doomed)
        if (Entity* e = ref.get()) destroyNow(*e);
}

// ---- messages ---------------------------------------------------------------------------------------------

namespace {
// The failures of a delivery, kept out of line so the path every message takes stays short.
[[gnu::cold, gnu::noinline]] void logMismatch(const Component& c, Name method, ArgKind given, ArgKind wanted) {
    log::error("message '" + method.str() + "' to " + c.typeInfo().name + " on '" + c.entity().name() + "' carries " +
               std::string(argKindName(given)) + " but the method takes " + std::string(argKindName(wanted)));
}

[[gnu::cold, gnu::noinline]] void logLoop(const Component& c, Name method) {
    log::error("message '" + method.str() + "' came back to " + c.typeInfo().name + " on '" + c.entity().name() +
               "' while it was handling it (a message loop); dropped");
}

[[gnu::cold, gnu::noinline]] void logFailure(const Component& c, Name method, const char* what) {
    log::error("message '" + method.str() + "' to " + c.typeInfo().name + " on '" + c.entity().name() + "' failed: " + what);
}
}  // namespace

bool World::deliver(Entity& target, Name method, const MessageArg& arg) {
    if (!target.activeInHierarchy_ || !withinMessageDepth(method, target)) return false;
    ++messageDepth_;
    bool received = false;
    // call stands left of the ||, so later components still get the message after one has received
    // it. The index allows for methods that attach components.
    for (std::size_t i = 0; i < target.components_.size(); ++i) received = call(*target.components_[i], method, arg) || received;
    --messageDepth_;
    return received;
}

bool World::deliver(Component& target, Name method, const MessageArg& arg) {
    Entity& e = *target.entity_;
    if (!e.activeInHierarchy_ || !withinMessageDepth(method, e)) return false;
    ++messageDepth_;
    const bool received = call(target, method, arg);
    --messageDepth_;
    return received;
}

bool World::withinMessageDepth(Name method, const Entity& target) {
    // The outermost message sees depth 0, so 64 nested messages run and a further one inside them
    // is dropped.
    if (messageDepth_ < maxMessageDepth) [[likely]]
        return true;
    if (!messageCapLogged_) {
        messageCapLogged_ = true;
        log::error("message '" + method.str() + "' to '" + target.name_ + "' dropped: messages sent from " +
                   "inside messages " + std::to_string(maxMessageDepth) + " deep (a runaway chain)");
    }
    return false;
}

// True means the component has such a method, not that it ran: a mismatched argument or a dropped
// loop also counts as received.
inline bool World::call(Component& c, Name method, const MessageArg& arg) {
    const MethodInfo* m = c.type_->findMethod(method);
    if (!m) return false;
    if (!argCompatible(m->param, argKind(arg))) [[unlikely]] {
        logMismatch(c, method, argKind(arg), m->param);
        return true;
    }
    if (!inFlight_.empty() && handling(c, method)) [[unlikely]] {
        // A method whose message comes back to itself can only loop: stop it at the first turn.
        logLoop(c, method);
        return true;
    }
    // If A's method sends a message to B and B sends the same one back to A, this entry is found
    // and the second is dropped. Another method of A would still run.
    inFlight_.push_back({&c, method});
    try {
        m->call(c, arg);
    } catch (const std::exception& e) {
        logFailure(c, method, e.what());
    } catch (...) {
        // Catching everything here keeps the pop below and the depth count in deliver balanced,
        // whatever the method throws.
        logFailure(c, method, "an exception that is not a std::exception");
    }
    inFlight_.pop_back();
    return true;
}

bool World::handling(const Component& c, Name method) const {
    for (const auto& [component, name] : inFlight_)
        if (component == &c && name == method) return true;
    return false;
}

}  // namespace engine
