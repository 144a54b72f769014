#pragma once
// What the engine knows of a component type or a plain record type: its name, its fields (set from
// content by name) and, for components, its factory, the frame hooks it overrides and the methods that
// can be reached by name. Built once at start-up by the registration builders in Reflect.h.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Name.h"
#include "engine/message/MessageArg.h"

namespace engine {

class Component;
class ReadContext;

struct FieldInfo {
    std::string name;
    std::function<void(void* object, const nlohmann::json& value, ReadContext& ctx)> read;
};

struct RecordInfo {
    std::string name;
    std::type_index cppType = typeid(void);
    std::vector<FieldInfo> fields;

    const FieldInfo* findField(std::string_view fieldName) const;
};

// Which per-frame hooks a component type overrides; only those put it on the world's call lists.
enum HookBit : unsigned { HookFrame = 1u, HookPhysicsStep = 2u, HookLateFrame = 4u };

struct MethodInfo {
    Name name;
    ArgKind param = ArgKind::None;
    std::function<void(Component&, const MessageArg&)> call;  // the argument is already checked
};

struct TypeInfo : RecordInfo {
    std::function<std::unique_ptr<Component>()> create;
    unsigned hooks = 0;
    std::vector<MethodInfo> methods;  // sorted by name id

    const MethodInfo* findMethod(Name method) const;
};

struct EnumInfo {
    std::string name;
    bool flags = false;  // a set of bits: content may list several names
    std::vector<std::pair<std::string, long long>> values;

    const long long* find(std::string_view valueName) const;
};

class TypeRegistry {
public:
    static const TypeInfo* component(std::string_view name);
    static const TypeInfo* component(std::type_index type);
    static const RecordInfo* record(std::type_index type);
    static const EnumInfo* enumeration(std::type_index type);

    // Used by the builders, with types built whole first: a registration that fails adds nothing.
    static const TypeInfo& addComponent(TypeInfo info);
    static const RecordInfo& addRecord(RecordInfo info);
    static const EnumInfo& addEnum(EnumInfo info, std::type_index type);
    // Every method name has one argument kind across all types; a second, different one is a
    // programming error reported at start-up. A method without a parameter takes any argument, so it may
    // share its name with one that has a parameter (a panel's confirm with and without the pressed button).
    static void checkSignature(Name method, ArgKind param, const std::string& owner);

    // Forgets every type (tests start from nothing; the resets run this too).
    static void reset();
};

}  // namespace engine
