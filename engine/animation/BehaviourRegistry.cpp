#include "engine/animation/BehaviourRegistry.h"

#include <map>

#include "engine/core/Resets.h"

namespace engine {

namespace {
std::map<std::string, StateBehaviourType, std::less<>>& behaviourTypes() {
    static std::map<std::string, StateBehaviourType, std::less<>> types;
    return types;
}
// The types point into the type registry, which the resets clear too.
[[maybe_unused]] const bool registered = resets::add("state behaviours", [] { behaviourTypes().clear(); });
}  // namespace

const StateBehaviourType* findStateBehaviour(std::string_view name) {
    auto& types = behaviourTypes();
    auto it = types.find(name);
    return it == types.end() ? nullptr : &it->second;
}

void addStateBehaviour(std::string name, StateBehaviourType type) { behaviourTypes().emplace(std::move(name), std::move(type)); }

}  // namespace engine
