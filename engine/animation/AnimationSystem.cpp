/*
 * Keeps the animators to be stepped and a shared cache of controllers by name. An animator can
 * join or leave while animate is walking the list: leaving only blanks its entry, and the blanks
 * are swept out once the walk is over.
 */
#include "engine/animation/AnimationSystem.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/data/ReadContext.h"
#include "engine/data/Resources.h"

namespace engine {

std::shared_ptr<const AnimatorController> AnimationSystem::controller(const std::string& name) {
    if (auto it = controllers_.find(name); it != controllers_.end()) return it->second;
    std::string error;
    auto c = AnimatorController::load(world_.resources(), name, error);
    if (!c) log::error("animation controller: " + error);
    controllers_.emplace(name, c);  // a broken one is reported once
    return c;
}

void AnimationSystem::add(Animator& animator) { animators_.push_back(&animator); }

void AnimationSystem::remove(Animator& animator) {
    auto it = std::find(animators_.begin(), animators_.end(), &animator);
    if (it == animators_.end()) return;
    *it = nullptr;  // the list may be being walked
    dirty_ = true;
}

void AnimationSystem::animate(World& world, float deltaTime) {
    // The count is taken up front, so an animator added during the walk first advances next frame;
    // indexing stays valid if push_back reallocates the list.
    const std::size_t count = animators_.size();
    for (std::size_t i = 0; i < count; ++i)
        if (Animator* a = animators_[i]) world.guarded(*a, "animation", [&] { a->advance(deltaTime); });
    if (dirty_) {
        std::erase(animators_, nullptr);
        dirty_ = false;
    }
}

}  // namespace engine
