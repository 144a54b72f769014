/*
 * Turns parsed JSON values into typed C++ fields, failing through the read context when a value
 * has the wrong shape. Records go through readFields, which looks up each member and hands its
 * value to that field's own reader, so nested data recurses. Composite readers build on the
 * simpler ones: vectors, quaternions and colours share readFloats, which uses the float codec. The
 * code after each ctx.fail relies on that call not returning. Entity references are only recorded
 * here and are filled in later by a callback.
 */
#include "engine/data/Codec.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/core/Text.h"
#include "engine/data/Resources.h"

namespace engine {

std::string jsonKindName(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return "a boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: return "an integer";
        case Json::value_t::number_float: return "a number";
        case Json::value_t::string: return "a string";
        case Json::value_t::array: return "an array";
        case Json::value_t::object: return "an object";
        default: return "an unusual value";
    }
}

// Registered names come first, so messages use the names content authors write. The demangled C++
// name is the fallback, and the raw type name the last resort.
std::string typeNameOf(std::type_index type) {
    if (const TypeInfo* t = TypeRegistry::component(type)) return t->name;
    if (const RecordInfo* r = TypeRegistry::record(type)) return r->name;
    if (const EnumInfo* e = TypeRegistry::enumeration(type)) return e->name;
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    return status == 0 && demangled ? demangled.get() : type.name();
}

// Only members present in the JSON are written, so an absent field keeps the value the object
// already had. A failure midway leaves the earlier members already changed.
void readFields(const RecordInfo& info, void* object, const Json& j, ReadContext& ctx) {
    if (!j.is_object()) ctx.fail("expected an object of " + info.name + " fields, got " + jsonKindName(j));
    for (auto it = j.begin(); it != j.end(); ++it) {
        ReadContext::At at(ctx, it.key());
        const FieldInfo* field = info.findField(it.key());
        if (!field) ctx.fail(info.name + " has no field " + text::quote(it.key()));
        field->read(object, it.value(), ctx);
    }
}

// Accepts a number, a name or, for flags, a list of names. A number is returned without a lookup
// among the registered values.
long long readEnum(const EnumInfo& info, const Json& j, ReadContext& ctx) {
    if (j.is_number_integer()) return j.get<long long>();
    auto byName = [&](const Json& name) {
        if (!name.is_string()) ctx.fail("expected a name of " + info.name + ", got " + jsonKindName(name));
        const long long* v = info.find(name.get_ref<const std::string&>());
        if (!v) ctx.fail(text::quote(name.get_ref<const std::string&>()) + " is not a value of " + info.name);
        return *v;
    };
    if (j.is_string()) return byName(j);
    if (info.flags && j.is_array()) {
        // Names combine by OR: two names worth 1 and 4 give 5, a repeated name changes nothing,
        // and an empty list gives 0. Numbers inside the list are refused by byName.
        long long bits = 0;
        for (std::size_t i = 0; i < j.size(); ++i) {
            ReadContext::At at(ctx, i);
            bits |= byName(j[i]);
        }
        return bits;
    }
    ctx.fail("expected a name or number of " + info.name + (info.flags ? " or a list of names" : "") + ", got " +
             jsonKindName(j));
}

void Codec<bool>::read(bool& out, const Json& j, ReadContext& ctx) {
    if (!j.is_boolean()) ctx.fail("expected true or false, got " + jsonKindName(j));
    out = j.get<bool>();
}

// Shared by the integral codecs and the layer mask; the caller supplies the bounds of its narrower
// type, so its cast afterwards loses nothing.
void readInteger(long long& out, long long min, long long max, const Json& j, ReadContext& ctx) {
    // Compared as unsigned before the cast, because a value above the long long maximum would turn
    // negative and could slip past a signed check.
    if (j.is_number_unsigned()) {
        const auto u = j.get<unsigned long long>();
        if (u > static_cast<unsigned long long>(max)) ctx.fail("integer " + std::to_string(u) + " is too large");
        out = static_cast<long long>(u);
        return;
    }
    if (j.is_number_integer()) {
        // A float without a fraction counts as an integer: 3.0 reads as 3, while 3.5 fails. The
        // 9.0e18 limit stays below 2^63, about 9.22e18, so the cast to long long is defined.
        out = j.get<long long>();
    } else if (j.is_number_float() && std::floor(j.get<double>()) == j.get<double>() &&
               std::fabs(j.get<double>()) < 9.0e18) {
        out = static_cast<long long>(j.get<double>());
    } else {
        ctx.fail("expected an integer, got " + jsonKindName(j));
    }
    if (out < min || out > max) ctx.fail("integer " + std::to_string(out) + " is out of range");
}

void Codec<double>::read(double& out, const Json& j, ReadContext& ctx) {
    if (!j.is_number()) ctx.fail("expected a number, got " + jsonKindName(j));
    out = j.get<double>();
}

void Codec<float>::read(float& out, const Json& j, ReadContext& ctx) {
    double d = 0;
    Codec<double>::read(d, j, ctx);
    // Checked while still a double, since narrowing a value beyond float's range is undefined. For
    // example, 1e39 fails because the largest float is about 3.4e38.
    if (std::fabs(d) > std::numeric_limits<float>::max()) ctx.fail("number is out of range");
    out = static_cast<float>(d);
}

void Codec<std::string>::read(std::string& out, const Json& j, ReadContext& ctx) {
    if (!j.is_string()) ctx.fail("expected a string, got " + jsonKindName(j));
    out = j.get<std::string>();
}

namespace {
// `out` must have room for maxCount floats. Elements past the array's length are left untouched,
// so callers with an optional last element preset it.
void readFloats(float* out, std::size_t minCount, std::size_t maxCount, const Json& j, ReadContext& ctx,
                const char* what) {
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount) ctx.fail(std::string("expected ") + what);
    for (std::size_t i = 0; i < j.size(); ++i) {
        ReadContext::At at(ctx, i);
        Codec<float>::read(out[i], j[i], ctx);
    }
}
}  // namespace

void Codec<Vec2>::read(Vec2& out, const Json& j, ReadContext& ctx) {
    float v[2];
    readFloats(v, 2, 2, j, ctx, "[x, y]");
    out = {v[0], v[1]};
}

void Codec<Vec3>::read(Vec3& out, const Json& j, ReadContext& ctx) {
    float v[3];
    readFloats(v, 3, 3, j, ctx, "[x, y, z]");
    out = {v[0], v[1], v[2]};
}

void Codec<Quat>::read(Quat& out, const Json& j, ReadContext& ctx) {
    float v[4] = {0, 0, 0, 1};
    readFloats(v, 3, 4, j, ctx, "Euler angles [x, y, z] or a quaternion [x, y, z, w]");
    // The element count picks the form: three numbers are Euler angles, four are a quaternion,
    // which is normalized so content need not supply unit length.
    out = j.size() == 3 ? Quat::euler(v[0], v[1], v[2]) : Quat{v[0], v[1], v[2], v[3]}.normalized();
}

void Codec<Color>::read(Color& out, const Json& j, ReadContext& ctx) {
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        // This check guarantees that every two-character slice below is valid hex, so std::stoi
        // cannot throw.
        const bool shapeOk = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                             s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        if (!shapeOk) ctx.fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\", got " + text::quote(s));
        // "#ff8000" gives r = 255/255 = 1, g = 128/255, about 0.502, and b = 0; without a fourth
        // pair alpha is 1.
        auto channel = [&](std::size_t at) { return static_cast<float>(std::stoi(s.substr(at, 2), nullptr, 16)) / 255.0f; };
        out = {channel(1), channel(3), channel(5), s.size() == 9 ? channel(7) : 1.0f};
        return;
    }
    // Alpha starts at 1 for the three-number form. Array components are stored as given, without
    // clamping.
    float v[4] = {1, 1, 1, 1};
    readFloats(v, 3, 4, j, ctx, "a colour [r, g, b], [r, g, b, a] or \"#rrggbb\"");
    out = {v[0], v[1], v[2], v[3]};
}

void Codec<Curve>::read(Curve& out, const Json& j, ReadContext& ctx) {
    if (!j.is_array()) ctx.fail("expected a curve: an array of keys, got " + jsonKindName(j));
    // The first element decides the form for the whole array, so mixing pairs and objects fails at
    // the first key of the other kind. An empty array takes this branch and yields a curve without
    // keys.
    if (j.empty() || j[0].is_array()) {
        std::vector<std::pair<float, float>> points;
        for (std::size_t i = 0; i < j.size(); ++i) {
            ReadContext::At at(ctx, i);
            float v[2];
            readFloats(v, 2, 2, j[i], ctx, "a key [time, value]");
            points.emplace_back(v[0], v[1]);
        }
        out = Curve::linear(std::move(points));
        return;
    }
    std::vector<CurveKey> keys;
    for (std::size_t i = 0; i < j.size(); ++i) {
        ReadContext::At at(ctx, i);
        const Json& k = j[i];
        if (!k.is_object()) ctx.fail("expected a key {\"time\", \"value\", \"inSlope\", \"outSlope\"}");
        // Members left out of the object keep CurveKey's default of 0.
        CurveKey key;
        for (auto it = k.begin(); it != k.end(); ++it) {
            ReadContext::At field(ctx, it.key());
            float* target = it.key() == "time"       ? &key.time
                            : it.key() == "value"    ? &key.value
                            : it.key() == "inSlope"  ? &key.inSlope
                            : it.key() == "outSlope" ? &key.outSlope
                                                     : nullptr;
            if (!target) ctx.fail("a curve key has no field " + text::quote(it.key()));
            Codec<float>::read(*target, it.value(), ctx);
        }
        keys.push_back(key);
    }
    out = Curve(std::move(keys));
}

void Codec<LayerMask>::read(LayerMask& out, const Json& j, ReadContext& ctx) {
    if (j.is_number_integer()) {
        long long bits = 0;
        // The upper bound is the full 32-bit mask, so the cast below drops no bits.
        readInteger(bits, 0, 0xffffffffLL, j, ctx);
        out.bits = static_cast<std::uint32_t>(bits);
        return;
    }
    if (!j.is_array()) ctx.fail("expected a list of layer names, got " + jsonKindName(j));
    // The mask is rebuilt from nothing: an empty list selects no layers, and a layer with index 3
    // contributes 1 << 3 = 8.
    out.bits = 0;
    for (std::size_t i = 0; i < j.size(); ++i) {
        ReadContext::At at(ctx, i);
        std::string name;
        Codec<std::string>::read(name, j[i], ctx);
        auto layer = Layers::find(name);
        if (!layer) ctx.fail("unknown layer " + text::quote(name));
        out.bits |= 1u << static_cast<unsigned>(*layer);
    }
}

void Codec<TemplateRef>::read(TemplateRef& out, const Json& j, ReadContext& ctx) {
    if (j.is_null()) {
        out.name.clear();
        return;
    }
    std::string name;
    Codec<std::string>::read(name, j, ctx);
    // An empty name skips the lookup, as does a context without resources; otherwise an unknown
    // template fails here, before `out` is changed.
    if (!name.empty() && ctx.resources() && !ctx.resources()->hasTemplate(name))
        ctx.fail("no template named " + text::quote(name));
    out.name = std::move(name);
}

void Codec<Ref<Entity>>::read(Ref<Entity>& out, const Json& j, ReadContext& ctx) {
    // Cleared first, so the reference is empty until the deferred callback runs, and stays so for
    // null.
    out.reset();
    if (j.is_null()) return;
    if (!j.is_string()) ctx.fail("expected an entity path, got " + jsonKindName(j));
    // The callback captures `out` by reference, so the field must stay at the same address until
    // it runs. It returns an empty string because any entity will do.
    ctx.deferReference(j.get<std::string>(), [&out](Entity& e) -> std::string {
        out = &e;
        return {};
    });
}

}  // namespace engine
