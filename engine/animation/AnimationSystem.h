#pragma once
// Advances every active animator once per frame (after the sequences, before the late hooks) and keeps
// the controllers read from content.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/world/World.h"

namespace engine {

class Animator;

class AnimationSystem : public WorldSystem {
public:
    explicit AnimationSystem(World& world) : world_(world) {}
    static AnimationSystem& of(World& world) { return world.system<AnimationSystem>(); }

    // The named controller, read once; nullptr (logged) when it is missing or malformed.
    std::shared_ptr<const AnimatorController> controller(const std::string& name);

    void add(Animator& animator);
    void remove(Animator& animator);
    void animate(World& world, float deltaTime) override;

private:
    World& world_;
    std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> controllers_;
    std::vector<Animator*> animators_;
    bool dirty_ = false;
};

}  // namespace engine
