/*
 * Loads scenes by name or build index and replaces the current one only when the new one is
 * complete. load and loadAsync just record a request, which endOfFrame carries out; loadNow calls
 * activate at once, and all three end up there. activate builds the new scene beside the old,
 * unloads the old, then awakens the new roots and raises sceneLoaded.
 */
#include "engine/world/SceneManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/world/EntityBuilder.h"
#include "engine/data/ReadContext.h"
#include "engine/data/Resources.h"
#include "engine/world/World.h"

namespace engine {

float AsyncSceneLoad::progress() const {
    switch (state_) {
        case State::Requested:
        case State::Failed: return 0.0f;
        // Stays at 0.9 for as long as activation is held back.
        case State::Ready: return 0.9f;
        case State::Done: return 1.0f;
    }
    return 0.0f;
}

// Gives -1 for a scene outside the build list; such a scene can still be loaded by name.
int SceneManager::buildIndexOf(std::string_view name) const {
    auto it = std::find(buildList_.begin(), buildList_.end(), name);
    return it == buildList_.end() ? -1 : static_cast<int>(it - buildList_.begin());
}

std::string SceneManager::nameAt(int buildIndex) const {
    if (buildIndex < 0 || static_cast<std::size_t>(buildIndex) >= buildList_.size()) {
        log::error("no scene has the build index " + std::to_string(buildIndex));
        return {};
    }
    return buildList_[static_cast<std::size_t>(buildIndex)];
}

// There is one slot, so the last request before the end of the frame wins.
void SceneManager::load(std::string_view name) {
    pendingLoad_ = std::string(name);
    hasPendingLoad_ = true;
}

void SceneManager::load(int buildIndex) {
    const std::string name = nameAt(buildIndex);
    if (!name.empty()) load(name);
}

std::shared_ptr<AsyncSceneLoad> SceneManager::loadAsync(std::string_view name) {
    auto op = std::make_shared<AsyncSceneLoad>();
    op->name_ = std::string(name);
    asyncLoads_.push_back(op);
    return op;
}

std::shared_ptr<AsyncSceneLoad> SceneManager::loadAsync(int buildIndex) {
    const std::string name = nameAt(buildIndex);
    auto op = loadAsync(name);
    // The caller still gets an object to query. It is already queued, but endOfFrame passes over a
    // failed load and then removes it.
    if (name.empty()) op->state_ = AsyncSceneLoad::State::Failed;
    return op;
}

bool SceneManager::loadNow(std::string_view name) { return activate(std::string(name)); }

bool SceneManager::activate(const std::string& name) {
    Resources& resources = world_.resources();
    std::string file;
    const nlohmann::json* doc = nullptr;
    try {
        doc = &resources.sceneJson(name, file);
    } catch (const ContentError& e) {
        log::error("cannot load scene '" + name + "': " + e.what());
        return false;
    }
    // The id marks everything the builder makes, which lets unloadAllBut tell new from old. A
    // failed load uses up its id.
    const int id = nextId_++;
    EntityBuilder builder(world_, resources, id);
    std::vector<Entity*> roots;
    try {
        roots = builder.buildScene(*doc, file);
    } catch (const ContentError& e) {
        builder.discard();
        log::error("cannot load scene '" + name + "': " + e.what());
        return false;
    }
    // The new scene is complete before the old one goes, so a broken scene never leaves nothing behind.
    world_.unloadAllBut(id);
    // Set before the hooks run, so they already see the new scene as the active one.
    active_ = {name, buildIndexOf(name), id};
    trace::event("scene", {{"name", name}});
    world_.time().markLevelLoaded();
    // Awakening one root may destroy another, so the roots are held by Ref and checked before use.
    std::vector<Ref<Entity>> awaken(roots.begin(), roots.end());
    for (const auto& ref : awaken)
        if (Entity* root = ref.get()) world_.awaken(*root);
    sceneLoaded.raise(active_);
    return true;
}

void SceneManager::endOfFrame() {
    if (hasPendingLoad_) {
        // Flag and name are cleared first, so a load requested by a hook during activation is kept
        // for the next call.
        hasPendingLoad_ = false;
        activate(std::exchange(pendingLoad_, {}));
    }
    bool activated = false;
    const auto loads = asyncLoads_;  // activation runs hooks, which may ask for more loads
    for (const auto& op : loads) {
        using State = AsyncSceneLoad::State;
        if (op->state_ == State::Requested) {
            // Reading happens now; activation no sooner than the next frame.
            try {
                std::string file;
                // Only checks that the scene can be read; activate fetches it again by name. A
                // load requested in frame 10 is Ready at the end of 10 and activated at the end of
                // 11 at the earliest.
                world_.resources().sceneJson(op->name_, file);
                op->state_ = State::Ready;
            } catch (const ContentError& e) {
                log::error("cannot load scene '" + op->name_ + "': " + e.what());
                op->state_ = State::Failed;
            }
        } else if (op->state_ == State::Ready && op->allowSceneActivation && !activated) {
            // One activation per call: of two Ready loads, the second waits for the next frame,
            // even if the first fails.
            activated = true;
            op->state_ = activate(op->name_) ? State::Done : State::Failed;
        }
    }
    // Callers share ownership, so they can still read the final state after the removal here.
    std::erase_if(asyncLoads_, [](const auto& op) { return op->isDone() || op->failed(); });
}

}  // namespace engine
