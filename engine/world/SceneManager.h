#pragma once
// Scenes: the build list, loading by name or build index (at the end of the frame), asynchronous loading
// with activation held back, the active scene, and persistence of entities across loads.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/message/Multicast.h"

namespace engine {

class World;

struct SceneInfo {
    std::string name;
    int buildIndex = -1;  // -1 for a scene outside the build list
    int id = 0;           // a new number for every load
};

class AsyncSceneLoad {
public:
    // 0 until the scene is read, 0.9 while activation is held, 1 once it is the active scene.
    float progress() const;
    bool isDone() const { return state_ == State::Done; }
    bool failed() const { return state_ == State::Failed; }
    const std::string& sceneName() const { return name_; }
    bool allowSceneActivation = true;

private:
    friend class SceneManager;
    enum class State { Requested, Ready, Done, Failed };
    std::string name_;
    State state_ = State::Requested;
};

class SceneManager {
public:
    explicit SceneManager(World& world) : world_(world) {}

    void setBuildList(std::vector<std::string> scenes) { buildList_ = std::move(scenes); }
    const std::vector<std::string>& buildList() const { return buildList_; }
    int buildIndexOf(std::string_view name) const;
    const SceneInfo& activeScene() const { return active_; }

    // Replaces every entity that does not persist with the scene's, at the end of this frame.
    void load(std::string_view name);
    void load(int buildIndex);
    std::shared_ptr<AsyncSceneLoad> loadAsync(std::string_view name);
    std::shared_ptr<AsyncSceneLoad> loadAsync(int buildIndex);
    // Loads at once (start-up and tests); false, with a log line, when the scene cannot be built.
    bool loadNow(std::string_view name);

    // Raised after a scene became active, before its components start.
    Multicast<const SceneInfo&> sceneLoaded;

    // Called by the world at the end of every frame.
    void endOfFrame();

private:
    std::string nameAt(int buildIndex) const;
    bool activate(const std::string& name);

    World& world_;
    std::vector<std::string> buildList_;
    SceneInfo active_;
    int nextId_ = 1;
    std::string pendingLoad_;
    bool hasPendingLoad_ = false;
    std::vector<std::shared_ptr<AsyncSceneLoad>> asyncLoads_;
};

}  // namespace engine
