#include "engine/animation/BehaviourRegistry.h"

#include <map>

namespace engine {

namespace {
std::map<std::string, StateBehaviourType, std::less<>>& behaviourTypes() {
    static std::map<std::string, StateBehaviourType, std::less<>> types;
    return types;
}
}  // namespace

const StateBehaviourType* findStateBehaviour(std::string_view name) {
    auto& types = behaviourTypes();
    auto it = types.find(name);
    return it == types.end() ? nullptr : &it->second;
}

void addStateBehaviour(std::string name, StateBehaviourType type) { behaviourTypes().emplace(std::move(name), std::move(type)); }

}  // namespace engine
