#pragma once
// How a field's value is read from JSON, by the field's C++ type. Registered records and enums are read
// through the type registry; specialise Codec<T> to teach the loader a new kind of value.
#include <cmath>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/data/Color.h"
#include "engine/data/Curve.h"
#include "engine/data/ReadContext.h"
#include "engine/data/TemplateRef.h"
#include "engine/object/TypeInfo.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"
#include "engine/object/Entity.h"
#include "engine/core/Handle.h"
#include "engine/object/Layers.h"

namespace engine {

using Json = nlohmann::json;

std::string jsonKindName(const Json& j);
// Reads every member of a JSON object into a registered record or component.
void readFields(const RecordInfo& info, void* object, const Json& j, ReadContext& ctx);
std::string typeNameOf(std::type_index type);
long long readEnum(const EnumInfo& info, const Json& j, ReadContext& ctx);

template <class T>
struct Codec {
    static void read(T& out, const Json& j, ReadContext& ctx) {
        if constexpr (std::is_enum_v<T>) {
            const EnumInfo* info = TypeRegistry::enumeration(typeid(T));
            if (!info) ctx.fail("enumeration " + typeNameOf(typeid(T)) + " is not registered");
            out = static_cast<T>(readEnum(*info, j, ctx));
        } else {
            const RecordInfo* info = TypeRegistry::record(typeid(T));
            if (!info) ctx.fail("type " + typeNameOf(typeid(T)) + " has no registered fields");
            readFields(*info, &out, j, ctx);
        }
    }
};

template <>
struct Codec<bool> {
    static void read(bool& out, const Json& j, ReadContext& ctx);
};
template <>
struct Codec<float> {
    static void read(float& out, const Json& j, ReadContext& ctx);
};
template <>
struct Codec<double> {
    static void read(double& out, const Json& j, ReadContext& ctx);
};
template <>
struct Codec<std::string> {
    static void read(std::string& out, const Json& j, ReadContext& ctx);
};
template <>
struct Codec<Vec2> {
    static void read(Vec2& out, const Json& j, ReadContext& ctx);
};
template <>
struct Codec<Vec3> {
    static void read(Vec3& out, const Json& j, ReadContext& ctx);
};
// [x, y, z] Euler degrees or [x, y, z, w].
template <>
struct Codec<Quat> {
    static void read(Quat& out, const Json& j, ReadContext& ctx);
};
template <>
struct Codec<Color> {
    static void read(Color& out, const Json& j, ReadContext& ctx);
};
template <>
struct Codec<Curve> {
    static void read(Curve& out, const Json& j, ReadContext& ctx);
};
// A list of layer names, or the mask's bits as a number.
template <>
struct Codec<LayerMask> {
    static void read(LayerMask& out, const Json& j, ReadContext& ctx);
};
template <>
struct Codec<TemplateRef> {
    static void read(TemplateRef& out, const Json& j, ReadContext& ctx);
};

void readInteger(long long& out, long long min, long long max, const Json& j, ReadContext& ctx);

template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
struct Codec<T> {
    static void read(T& out, const Json& j, ReadContext& ctx) {
        long long v = 0;
        readInteger(v, static_cast<long long>(std::numeric_limits<T>::min()),
                    static_cast<long long>(std::numeric_limits<T>::max()), j, ctx);
        out = static_cast<T>(v);
    }
};

template <class T>
struct Codec<std::vector<T>> {
    static void read(std::vector<T>& out, const Json& j, ReadContext& ctx) {
        if (!j.is_array()) ctx.fail("expected an array, got " + jsonKindName(j));
        out.clear();
        out.resize(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            ReadContext::At at(ctx, i);
            Codec<T>::read(out[i], j[i], ctx);
        }
    }
};

// An entity of the same file, by path; null for none.
template <>
struct Codec<Ref<Entity>> {
    static void read(Ref<Entity>& out, const Json& j, ReadContext& ctx);
};

// A component on an entity of the same file: the first component of that type on it.
template <class T>
    requires std::is_base_of_v<Component, T>
struct Codec<Ref<T>> {
    static void read(Ref<T>& out, const Json& j, ReadContext& ctx) {
        if (j.is_null()) {
            out.reset();
            return;
        }
        if (!j.is_string()) ctx.fail("expected an entity path, got " + jsonKindName(j));
        out.reset();
        ctx.deferReference(j.get<std::string>(), [&out](Entity& e) -> std::string {
            T* c = e.getComponent<T>();
            if (!c) return "'" + e.name() + "' has no " + typeNameOf(typeid(T));
            out = c;
            return {};
        });
    }
};

}  // namespace engine
