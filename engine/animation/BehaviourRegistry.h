/*
 * Ties a behaviour's name to its field record and a maker of new instances. registerStateBehaviour
 * reflects the type and stores both under the name; findStateBehaviour hands back that entry, or
 * nullptr for an unknown name.
 */
#pragma once
// State behaviour types by the names controllers use, with their fields:
//     engine::registerStateBehaviour<StateMachineFunctions>("StateMachineFunctions");
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/animation/StateBehaviour.h"
#include "engine/data/Reflect.h"

namespace engine {

struct StateBehaviourType {
    const RecordInfo* fields;
    std::function<std::unique_ptr<StateBehaviour>()> create;
};

const StateBehaviourType* findStateBehaviour(std::string_view name);
void addStateBehaviour(std::string name, StateBehaviourType type);

template <class T>
void registerStateBehaviour(std::string name) {
    static_assert(std::is_base_of_v<StateBehaviour, T>);
    // The first registration of a name wins; a repeat changes nothing.
    if (findStateBehaviour(name)) return;
    const RecordInfo& fields = registerRecord<T>(name);
    addStateBehaviour(std::move(name), {&fields, [] { return std::unique_ptr<StateBehaviour>(new T()); }});
}

}  // namespace engine
