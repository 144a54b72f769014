/*
 * Holds the process-wide tables of reflected components, records and enumerations, and the lookups
 * on them. TypeBuilder fills an info through addField and addMethod; the finished info is then
 * moved into a deque, and the maps point at it there. Message names are shared by all components,
 * so a table of signatures keeps one argument kind per name. Lookups return nullptr for an unknown
 * type, except typeInfoOf, which throws.
 */
#include <algorithm>
#include <deque>
#include <map>
#include <stdexcept>
#include <unordered_map>

#include "engine/core/Resets.h"
#include "engine/data/Reflect.h"
#include "engine/object/TypeInfo.h"

namespace engine {

namespace {
struct Registry {
    std::deque<TypeInfo> components;  // a deque keeps every info at a fixed address
    std::deque<RecordInfo> records;
    std::deque<EnumInfo> enums;
    std::map<std::string, TypeInfo*, std::less<>> componentsByName;
    std::unordered_map<std::type_index, TypeInfo*> componentsByType;
    std::unordered_map<std::type_index, RecordInfo*> recordsByType;
    std::unordered_map<std::type_index, EnumInfo*> enumsByType;
    struct Signature {
        ArgKind param;
        std::string owner;
    };
    std::unordered_map<Name, Signature> signatures;
};

// Built on the first call, so registration that runs during static initialization finds it ready.
Registry& registry() {
    static Registry r;
    return r;
}
}  // namespace

const FieldInfo* RecordInfo::findField(std::string_view fieldName) const {
    for (const auto& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::findMethod(Name method) const {
    // Relies on addMethod keeping the methods sorted by name id, which need not be alphabetical.
    // lower_bound may stop at a larger id, hence the equality test.
    auto it = std::lower_bound(methods.begin(), methods.end(), method,
                               [](const MethodInfo& m, Name n) { return m.name.id() < n.id(); });
    return it != methods.end() && it->name == method ? &*it : nullptr;
}

const long long* EnumInfo::find(std::string_view valueName) const {
    // Returns a pointer so that a value of 0 or -1 stays distinct from an unknown name.
    for (const auto& [n, v] : values)
        if (n == valueName) return &v;
    return nullptr;
}

namespace {
// The entry under a key of one of the registry's tables, or nullptr.
template <class Map, class Key>
auto found(const Map& map, const Key& key) -> decltype(map.begin()->second) {
    auto it = map.find(key);
    return it == map.end() ? nullptr : it->second;
}
}  // namespace

const TypeInfo* TypeRegistry::component(std::string_view name) { return found(registry().componentsByName, name); }

const TypeInfo* TypeRegistry::component(std::type_index type) { return found(registry().componentsByType, type); }

const RecordInfo* TypeRegistry::record(std::type_index type) { return found(registry().recordsByType, type); }

const EnumInfo* TypeRegistry::enumeration(std::type_index type) { return found(registry().enumsByType, type); }

const TypeInfo& TypeRegistry::addComponent(TypeInfo info) {
    auto& r = registry();
    // Every check comes before the first change, so a type that is refused leaves the registry as
    // it was.
    if (r.componentsByName.count(info.name)) throw std::logic_error("two component types are named " + info.name);
    for (const MethodInfo& m : info.methods) checkSignature(m.name, m.param, info.name);
    TypeInfo& stored = r.components.emplace_back(std::move(info));
    for (const MethodInfo& m : stored.methods) {
        // If A has Fire() and B then adds Fire(int), the entry changes from None on A to Int on B,
        // and a later Fire(float) is refused. In the other order the Int entry stays.
        auto [it, added] = r.signatures.try_emplace(m.name, Registry::Signature{m.param, stored.name});
        // The kind a name stands for is the one of the methods that take an argument.
        if (!added && it->second.param == ArgKind::None) it->second = Registry::Signature{m.param, stored.name};
    }
    r.componentsByName[stored.name] = &stored;
    r.componentsByType[stored.cppType] = &stored;
    return stored;
}

const RecordInfo& TypeRegistry::addRecord(RecordInfo info) {
    auto& r = registry();
    RecordInfo& stored = r.records.emplace_back(std::move(info));
    r.recordsByType[stored.cppType] = &stored;
    return stored;
}

const EnumInfo& TypeRegistry::addEnum(EnumInfo info, std::type_index type) {
    auto& r = registry();
    EnumInfo& stored = r.enums.emplace_back(std::move(info));
    r.enumsByType[type] = &stored;
    return stored;
}

// A method without an argument agrees with every kind, so a conflict needs two different kinds
// that are both not None. This only compares; addComponent records the signatures.
void TypeRegistry::checkSignature(Name method, ArgKind param, const std::string& owner) {
    const auto& sigs = registry().signatures;
    auto it = sigs.find(method);
    if (it != sigs.end() && it->second.param != param && param != ArgKind::None && it->second.param != ArgKind::None)
        throw std::logic_error("method '" + method.str() + "' takes " + std::string(argKindName(param)) + " on " +
                               owner + " but " + std::string(argKindName(it->second.param)) + " on " +
                               it->second.owner);
}

// Destroys the stored infos, so references and pointers obtained from the registry end here, and
// types must be registered again before use.
void TypeRegistry::reset() { registry() = Registry{}; }

namespace {
[[maybe_unused]] const bool registered = resets::add("type registry", [] { TypeRegistry::reset(); });
}  // namespace

const TypeInfo& typeInfoOf(std::type_index type) {
    const TypeInfo* info = TypeRegistry::component(type);
    if (!info) throw std::logic_error("component type " + typeNameOf(type) + " is not registered");
    return *info;
}

namespace detail {
void addField(RecordInfo& info, FieldInfo field) {
    if (info.findField(field.name)) throw std::logic_error(info.name + " has two fields named " + field.name);
    info.fields.push_back(std::move(field));
}

void addMethod(TypeInfo& info, MethodInfo method) {
    if (info.findMethod(method.name)) throw std::logic_error(info.name + " has two methods named " + method.name.str());
    TypeRegistry::checkSignature(method.name, method.param, info.name);
    // Inserts at the sorted position, as appending would break the binary search in findMethod.
    // Both checks above run first, so a refused method is not added.
    auto at = std::lower_bound(info.methods.begin(), info.methods.end(), method.name,
                               [](const MethodInfo& m, Name n) { return m.name.id() < n.id(); });
    info.methods.insert(at, std::move(method));
}
}  // namespace detail

}  // namespace engine
