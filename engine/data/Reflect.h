#pragma once
// Registration of component types, plain records and enumerations, one line per field or method:
//
//     void PlayerMovement::reflect(engine::TypeBuilder<PlayerMovement>& t) {
//         t.field("walkSpeed", &PlayerMovement::walkSpeed)
//          .method("Ready", &PlayerMovement::Ready);
//     }
//     engine::registerComponent<PlayerMovement>("PlayerMovement");
//
// A type's static reflect function, when it has one, is called on registration. Mistakes (a field or
// method named twice, a method name with two argument kinds) throw at start-up.
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/data/Codec.h"
#include "engine/data/Range.h"
#include "engine/object/TypeInfo.h"
#include "engine/object/Component.h"
#include "engine/object/Entity.h"

namespace engine {

namespace detail {
template <class P>
constexpr ArgKind paramKind() {
    using D = std::remove_cvref_t<P>;
    if constexpr (std::is_same_v<D, bool>) return ArgKind::Bool;
    else if constexpr (std::is_same_v<D, int> || std::is_enum_v<D>) return ArgKind::Int;
    else if constexpr (std::is_same_v<D, float>) return ArgKind::Float;
    else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>) return ArgKind::String;
    else if constexpr (std::is_same_v<D, Vec3>) return ArgKind::Vector;
    else if constexpr (std::is_same_v<D, Entity*> || std::is_same_v<D, Ref<Entity>>) return ArgKind::Entity;
    else static_assert(sizeof(D) == 0, "a message method takes none, bool, int, an enum, float, string, Vec3 or an entity");
}

// The argument converted to the parameter type; the caller has checked argCompatible.
template <class P>
decltype(auto) argAs(const MessageArg& a) {
    using D = std::remove_cvref_t<P>;
    if constexpr (std::is_same_v<D, bool>) return std::get<bool>(a);
    else if constexpr (std::is_same_v<D, int>) return std::get<int>(a);
    else if constexpr (std::is_enum_v<D>) return static_cast<D>(std::get<int>(a));
    else if constexpr (std::is_same_v<D, float>)
        return std::holds_alternative<int>(a) ? static_cast<float>(std::get<int>(a)) : std::get<float>(a);
    else if constexpr (std::is_same_v<D, std::string>) return (std::get<std::string>(a));
    else if constexpr (std::is_same_v<D, std::string_view>) return std::string_view(std::get<std::string>(a));
    else if constexpr (std::is_same_v<D, Vec3>) return std::get<Vec3>(a);
    else if constexpr (std::is_same_v<D, Entity*>)
        return std::holds_alternative<Ref<Entity>>(a) ? std::get<Ref<Entity>>(a).get() : static_cast<Entity*>(nullptr);
    else if constexpr (std::is_same_v<D, Ref<Entity>>)
        return std::holds_alternative<Ref<Entity>>(a) ? std::get<Ref<Entity>>(a) : Ref<Entity>();
}

void addField(RecordInfo& info, FieldInfo field);
void addMethod(TypeInfo& info, MethodInfo method);
}  // namespace detail

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(RecordInfo& info) : info_(info) {}

    template <class M, class C>
    TypeBuilder& field(std::string name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>, "the field must belong to the type or a base of it");
        detail::addField(info_, {std::move(name), [member](void* object, const Json& j, ReadContext& ctx) {
                                     Codec<M>::read(self(object).*member, j, ctx);
                                 }});
        return *this;
    }

    // A numeric field (or each component of a vector field) that must lie in `range`; a value outside
    // is a content error and leaves the field as it was.
    template <class M, class C>
        requires((std::is_arithmetic_v<M> && !std::is_same_v<M, bool>) || std::is_same_v<M, Vec3>)
    TypeBuilder& field(std::string name, M C::*member, Range range) {
        static_assert(std::is_base_of_v<C, T>, "the field must belong to the type or a base of it");
        detail::addField(info_, {std::move(name), [member, range](void* object, const Json& j, ReadContext& ctx) {
                                     M value{};
                                     Codec<M>::read(value, j, ctx);
                                     if constexpr (std::is_same_v<M, Vec3>) {
                                         const float parts[] = {value.x, value.y, value.z};
                                         for (std::size_t i = 0; i < 3; ++i) {
                                             ReadContext::At at(ctx, i);
                                             range.check(parts[i], ctx);
                                         }
                                     } else {
                                         range.check(static_cast<double>(value), ctx);
                                     }
                                     self(object).*member = value;
                                 }});
        return *this;
    }

    template <class C, class... P>
    TypeBuilder& method(std::string_view name, void (C::*fn)(P...)) {
        static_assert(std::is_base_of_v<Component, T>, "only components answer named messages");
        static_assert(std::is_base_of_v<C, T>, "the method must belong to the type or a base of it");
        static_assert(sizeof...(P) <= 1, "a message method takes at most one argument");
        ArgKind kind = ArgKind::None;
        if constexpr (sizeof...(P) == 1) kind = detail::paramKind<P...>();
        detail::addMethod(static_cast<TypeInfo&>(info_),
                          {Name(name), kind, [fn](Component& c, const MessageArg& a) {
                               T& object = static_cast<T&>(c);
                               if constexpr (sizeof...(P) == 0) {
                                   (void)a;
                                   (object.*fn)();
                               } else {
                                   (object.*fn)(detail::argAs<P...>(a));
                               }
                           }});
        return *this;
    }

private:
    // Component fields receive the Component base pointer; record fields the record itself.
    static T& self(void* object) {
        if constexpr (std::is_base_of_v<Component, T>)
            return static_cast<T&>(*static_cast<Component*>(object));
        else
            return *static_cast<T*>(object);
    }

    RecordInfo& info_;
};

namespace detail {
template <class T>
unsigned hookMask() {
    using Hook = void (Component::*)();
    unsigned mask = 0;
    if constexpr (!std::is_same_v<decltype(&T::onFrame), Hook>) mask |= HookFrame;
    if constexpr (!std::is_same_v<decltype(&T::onPhysicsStep), Hook>) mask |= HookPhysicsStep;
    if constexpr (!std::is_same_v<decltype(&T::onLateFrame), Hook>) mask |= HookLateFrame;
    return mask;
}
}  // namespace detail

// Registers a component type under the name content uses for it; a second call is a no-op. The type is
// built whole before it is added, so one whose reflection throws leaves nothing behind.
template <class T>
const TypeInfo& registerComponent(std::string name) {
    static_assert(std::is_base_of_v<Component, T>);
    if (const TypeInfo* existing = TypeRegistry::component(typeid(T))) {
        if (existing->name != name)
            throw std::logic_error("component type registered as both " + existing->name + " and " + name);
        return *existing;
    }
    TypeInfo info;
    info.name = std::move(name);
    info.cppType = typeid(T);
    info.create = [] { return std::unique_ptr<Component>(new T()); };
    info.hooks = detail::hookMask<T>();
    TypeBuilder<T> builder(info);
    if constexpr (requires { T::reflect(builder); }) T::reflect(builder);
    return TypeRegistry::addComponent(std::move(info));
}

// Registers a plain record (a struct of fields, such as an attack record or a settings asset).
template <class T>
const RecordInfo& registerRecord(std::string name) {
    if (const RecordInfo* existing = TypeRegistry::record(typeid(T))) return *existing;
    RecordInfo info;
    info.name = std::move(name);
    info.cppType = typeid(T);
    TypeBuilder<T> builder(info);
    if constexpr (requires { T::reflect(builder); }) T::reflect(builder);
    return TypeRegistry::addRecord(std::move(info));
}

template <class E>
const EnumInfo& registerEnum(std::string name, std::initializer_list<std::pair<std::string_view, E>> values,
                             bool flags = false) {
    static_assert(std::is_enum_v<E>);
    if (const EnumInfo* existing = TypeRegistry::enumeration(typeid(E))) return *existing;
    EnumInfo info;
    info.name = std::move(name);
    info.flags = flags;
    for (const auto& [valueName, value] : values) info.values.emplace_back(std::string(valueName), static_cast<long long>(value));
    return TypeRegistry::addEnum(std::move(info), typeid(E));
}

// An enumeration of bit flags: content gives one name, a number, or a list of names to combine.
template <class E>
const EnumInfo& registerFlags(std::string name, std::initializer_list<std::pair<std::string_view, E>> values) {
    return registerEnum<E>(std::move(name), values, true);
}

}  // namespace engine
